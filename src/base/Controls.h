#pragma once
// The one way a window builds and wires its controls: a builder that places named controls at
// their twips positions, a guard that every handler runs inside, the edges a control follows when
// its window is resized, and the program's font.
#include "base/DbError.h"
#include "base/MsgBox.h"
#include "base/Twips.h"

#include <QFont>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <exception>
#include <utility>
#include <vector>

class QAbstractSpinBox;
class QCheckBox;
class QCoreApplication;
class QComboBox;
class QDialog;
class QFrame;
class QKeyEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;

// The font every window is laid out for: Arial 9 (Liberation Sans stands in for it here).
QFont formFont();
// The same font where a window draws a caption differently: another size, bold, or the family its
// drawing names (empty: Arial).
QFont formFont(qreal pointSize, bool bold, const QString& family = {});
// Gives the application its font once, before the first window is built.
void setProgramFont();
// Enter on a focused button (a link drawn as one too) presses it, as Space does, in every window:
// Qt leaves Enter to a dialog's default button otherwise. A box that gives Enter a meaning of its own
// keeps it, as the key never reaches a button. And Alt with a letter presses the button (or opens the
// tab) of that letter in the window in front, before the menu bar's letter. The program's application
// object installs both once.
void pressButtonsByKeyboard(QCoreApplication& app);
// A click on a tab of any tab control takes the keyboard onto its tabs, wherever it was, so that
// what is typed next never lands in a box away from the page shown, and the tabs show that they
// have it. The program's application object installs it once.
void keyboardOntoClickedTabs(QCoreApplication& app);

// A key that a window takes before the box with the keys sees it (an Alt letter, Ctrl+PageDown) asks
// that box first: one that claims the key (a date box refusing what was typed into it) keeps it, and
// the key's press then goes to the box alone. Asked at the key's ShortcutOverride, once; the box's
// own override, which comes back through the same filter, is no second question.
class KeyClaim
{
public:
    enum Answer { Asking, Claimed, Free };
    // At the key's ShortcutOverride on `box`, the box with the keys.
    Answer ask(QWidget* box, const QKeyEvent& key);
    // At the key's press on `box`: true when the box claimed it at its override.
    bool pressIsClaimedBy(QWidget* box);

private:
    bool m_asking = false;
    QPointer<QWidget> m_claimedBy;
};

// Locks a multi-line box (its text can be read, not changed) or opens it for typing. A locked box
// still shows the keyboard: its caret stands where the keyboard is, and the arrows move through
// the text and Shift with them selects, as in a box that can be typed into.
void setLocked(QPlainTextEdit* box, bool locked);

// A one-line box that shows what the program put there (a number it issued, a name it looked up)
// and takes no typing: read-only, and left out of the Tab chain, so that Tab goes from a box the
// nurse can type into to the next. A click still reaches it, to read, select or copy its text.
// `showOnly` false opens it for typing again, and Tab stops at it once more.
void setShowOnly(QLineEdit* box, bool showOnly = true);
void setShowOnly(QAbstractSpinBox* box, bool showOnly = true);

// A window without a cancel button takes Escape as no answer: it stays, with whatever was typed
// into it, so a key pressed by habit never drops the typing. Its close box still closes it.
void stayOnEscape(QDialog* window);

// Disables a button that has just done its work (a save). When it has the keyboard, the keyboard
// goes to `rest`, a control of its page on which an Enter pressed again by habit does no harm,
// rather than on to the next control in the Tab order, which may be Exit.
void disableHandingKeyboardTo(QWidget* button, QWidget* rest);
// When `button` has the keyboard of its window, gives it to `rest`; the button stays as it is.
void handKeyboardFrom(QWidget* button, QWidget* rest);

// A button taken away while its own action runs (a save that must not be pressed twice). Meanwhile
// the keyboard goes on to the next control in the Tab order (Delete, Ignore, Exit), where an Enter
// pressed again by habit would act; `back` gives the button back, and with it the keyboard it had.
class ButtonAway
{
public:
    explicit ButtonAway(QWidget* button);
    void back();

private:
    QPointer<QWidget> m_button;
    bool m_hadKeyboard;
};

// A caption whose inner blanks leave room for boxes laid over it ("Blood Flow      ml/mns.", a box
// in the gap): the blanks before a word that a box would cover become as many as the caption's
// font needs for the word to start clear of the box. The words and their order stay; only the
// width of a gap follows the font. Call it once the caption and its boxes stand at their places.
void spaceCaptionAround(QLabel* caption, const std::vector<QWidget*>& boxes);

// Puts a text into a one-line label whole: where the label's own font draws it wider than the
// label, a smaller size of that font (down to 6 points) does, so a long town or company name
// is read to its end. A shorter text is drawn in the label's own font again.
void setFittedText(QLabel* label, const QString& text);

// Places controls on one parent, each named (objectName) as the window's text names it and put at
// its twips rectangle. A control array is a vector whose elements are named "name(0)", "name(1)".
class ControlBuilder
{
public:
    explicit ControlBuilder(QWidget* parent) : m_parent(parent) {}
    // The same builder on another parent (a frame or a tab page).
    ControlBuilder on(QWidget* parent) const { return ControlBuilder(parent); }
    QWidget* parent() const { return m_parent; }

    // Any control type, constructed on the parent, named and placed.
    template <typename T>
    T* add(const QString& name, int left, int top, int width, int height)
    {
        T* control = new T(m_parent);
        place(control, name, left, top, width, height);
        return control;
    }

    // A caption: plain text, never markup. The name may be empty for a label no code reads.
    QLabel* label(const QString& name, const QString& caption, int left, int top, int width, int height);
    QLineEdit* textBox(const QString& name, int left, int top, int width, int height);
    QPlainTextEdit* memo(const QString& name, int left, int top, int width, int height);
    QTextEdit* richText(const QString& name, int left, int top, int width, int height);
    QPushButton* button(const QString& name, const QString& caption, int left, int top, int width, int height);
    QCheckBox* checkBox(const QString& name, const QString& caption, int left, int top, int width, int height);
    QRadioButton* option(const QString& name, const QString& caption, int left, int top, int width, int height);
    QComboBox* comboBox(const QString& name, int left, int top, int width, int height);
    QListWidget* listBox(const QString& name, int left, int top, int width, int height);
    QFrame* frame(const QString& name, int left, int top, int width, int height);
    QGroupBox* groupBox(const QString& name, const QString& caption, int left, int top, int width, int height);

    // A control array of buttons in one row (step > 0) or one column (step < 0: downwards by -step),
    // each `width` by `height`, the first at left, top.
    std::vector<QPushButton*> buttonArray(const QString& name, const QStringList& captions, int left, int top,
                                          int width, int height, int step);
    std::vector<QRadioButton*> optionArray(const QString& name, const QStringList& captions, int left, int top,
                                           int width, int height, int step);
    // A control array of buttons that stand apart, each at its own rectangle.
    struct Placed
    {
        QString caption;
        int left, top, width, height;
    };
    std::vector<QPushButton*> buttonArray(const QString& name, const std::vector<Placed>& buttons);

    // The element name of a control array: "name(index)".
    static QString arrayName(const QString& name, int index);

private:
    void place(QWidget* control, const QString& name, int left, int top, int width, int height) const;
    QWidget* m_parent;
};

// Connects every element of a control array to one handler that takes the element's index:
// onArrayClicked(cmdOption, this, [this](int index) { cmdOption_Click(index); }).
template <typename Button, typename Handler>
void onArrayClicked(const std::vector<Button*>& array, QObject* context, Handler handler)
{
    for (size_t i = 0; i < array.size(); ++i)
        QObject::connect(array[i], &Button::clicked, context, [handler, i] { handler(int(i)); });
}

// The one way a failure is shown: one box with its description, prefixed by the source name when
// there is one ("FrmRequest_FormLoad: ..."). A handler whose failure says a sentence of its own
// passes that sentence, description included, with no source; its own buttons and icon go in
// `style`.
void showFailure(const QString& source, const QString& description, const QString& title = AppTitle,
                 int style = vbCritical);

// The description of the failure being handled: call it inside a catch block. A database or
// component error gives its own description, any other exception its text.
QString failureDescription();

// Runs one handler's action. A failure that reaches it (a database or component error, or any
// other exception) is shown through showFailure; the action ends there and the window stays open.
// True when the action ran to its end, false when it failed (and the box has been shown).
template <typename Action>
bool runGuarded(const QString& source, Action&& action, const QString& title = AppTitle)
{
    try {
        std::forward<Action>(action)();
        return true;
    } catch (...) {
        showFailure(source, failureDescription(), title);
    }
    return false;
}

// A slot that runs `handler` guarded: connect(button, &QPushButton::clicked, this,
// guarded("cmdSave_Click", [this] { cmdSave_Click(); })). The slot's own arguments are passed on
// where the handler takes them.
template <typename Handler>
auto guarded(QString source, Handler handler)
{
    return [source = std::move(source), handler = std::move(handler)](auto&&... args) {
        runGuarded(source, [&] {
            if constexpr (std::is_invocable_v<Handler&, decltype(args)...>)
                handler(std::forward<decltype(args)>(args)...);
            else
                handler();
        });
    };
}

// Which edges of its parent a control keeps its distance to when the parent is resized, taken
// from where the control and its parent stand now: Left|Right stretches it with the width, Right
// alone moves it along, likewise Top and Bottom. Call it once the window has its drawn size.
void followEdges(QWidget* control, Qt::Edges edges);
