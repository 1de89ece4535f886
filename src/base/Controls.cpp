#include "base/Controls.h"

#include "base/Forms.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <algorithm>

QFont formFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(9);
    return f;
}

QFont formFont(qreal pointSize, bool bold, const QString& family)
{
    QFont f(family.isEmpty() ? QStringLiteral("Arial") : family);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

void setProgramFont()
{
    QApplication::setFont(formFont());
}

namespace {
class EnterPressesButton : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        // A dialog's own buttons already answer Enter while they have the focus.
        if (!button || !button->hasFocus() || !button->isEnabled() || button->autoDefault() || button->isDefault())
            return false;
        button->click();
        return true;
    }
};

// Alt and a letter belongs to the window in front before the menu bar: a frame's one button or tab
// of that letter answers it, as the frame's own keys do in a window of its own. A letter the frame
// doesn't have, or has on several controls, is left to the menu bar and the toolkit.
class FrontWindowTakesItsLetters : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget != QApplication::focusWidget())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() != Qt::AltModifier || key->key() < Qt::Key_0 || key->key() > Qt::Key_Z
            || (key->key() > Qt::Key_9 && key->key() < Qt::Key_A))
            return false;
        // The control in focus is asked first.
        if (event->type() == QEvent::ShortcutOverride) {
            const KeyClaim::Answer answer = m_claim.ask(widget, *key);
            if (answer == KeyClaim::Asking)
                return false;
            if (answer == KeyClaim::Claimed) {
                event->accept();
                return true;
            }
        } else if (m_claim.pressIsClaimedBy(widget)) {
            return false;
        }
        const Target target = targetOf(widget, QKeySequence(Qt::AltModifier | Qt::Key(key->key())));
        // A letter that reaches the box as a key press was taken by no button, tab or menu: it types
        // nothing, as no box of the program takes Alt and a letter as text.
        if (!target.button && !target.tabs)
            return event->type() == QEvent::KeyPress;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        if (target.button) {
            target.button->setFocus(Qt::ShortcutFocusReason);
            target.button->click();
        } else {
            target.tabs->setCurrentIndex(target.tab);
            // The keyboard goes into the tab's page, the tab already open or not, so that what the
            // user types next lands on the tab she asked for.
            if (auto* pages = qobject_cast<QTabWidget*>(target.tabs->parentWidget()))
                if (QWidget* page = pages->widget(target.tab); page && !page->isAncestorOf(QApplication::focusWidget()))
                    if (QWidget* first = Forms::firstTabStop(page))
                        first->setFocus(Qt::ShortcutFocusReason);
        }
        return true;
    }

private:
    KeyClaim m_claim;

    struct Target
    {
        QAbstractButton* button = nullptr;
        QTabBar* tabs = nullptr;
        int tab = -1;
    };

    static Target targetOf(QWidget* focus, const QKeySequence& letter)
    {
        // A dialog owned by a frame is a window of its own: the frame's letters are not its letters,
        // nor are the dialog's the frame's.
        QMdiSubWindow* frame = nullptr;
        for (QWidget* w = focus; w && !w->isWindow() && !frame; w = w->parentWidget())
            frame = qobject_cast<QMdiSubWindow*>(w);
        if (!frame)
            return {};
        auto inFrame = [frame](const QWidget* control) {
            return control->isVisible() && control->isEnabled() && control->window() == frame->window();
        };
        Target found;
        int count = 0;
        for (QAbstractButton* button : frame->findChildren<QAbstractButton*>())
            if (inFrame(button) && QKeySequence::mnemonic(button->text()) == letter) {
                found.button = button;
                ++count;
            }
        for (QTabBar* tabs : frame->findChildren<QTabBar*>())
            if (inFrame(tabs))
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->isTabVisible(i) && tabs->isTabEnabled(i)
                        && QKeySequence::mnemonic(tabs->tabText(i)) == letter) {
                        found = {nullptr, tabs, i};
                        ++count;
                    }
        return count == 1 ? found : Target{};
    }
};

// A click on a tab takes the keyboard onto the tabs, wherever it was (a box of the record's header,
// a box of the page that goes): what the nurse types next never lands in a box away from the page
// she looks at, nor in a control of the page shown that shows no sign of having it; the tabs frame
// the current one, and from them the arrows and Tab go on as the keys do.
class KeyboardOntoClickedTabs : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return false;
        auto* bar = qobject_cast<QTabBar*>(watched);
        auto* tabs = bar ? qobject_cast<QTabWidget*>(bar->parentWidget()) : nullptr;
        if (!tabs || !bar->isEnabled() || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        // Before the tabs take the click: a page shown then does not take the keyboard from the bar.
        bar->setFocus(Qt::MouseFocusReason);
        return false;
    }
};
} // namespace

KeyClaim::Answer KeyClaim::ask(QWidget* box, const QKeyEvent& key)
{
    if (m_asking)
        return Asking;
    QKeyEvent question(QEvent::ShortcutOverride, key.key(), key.modifiers(), key.text());
    question.ignore();
    m_asking = true;
    QCoreApplication::sendEvent(box, &question);
    m_asking = false;
    m_claimedBy = question.isAccepted() ? box : nullptr;
    return m_claimedBy ? Claimed : Free;
}

bool KeyClaim::pressIsClaimedBy(QWidget* box)
{
    if (!m_claimedBy || m_claimedBy != box)
        return false;
    m_claimedBy = nullptr;
    return true;
}

void pressButtonsByKeyboard(QCoreApplication& app)
{
    app.installEventFilter(new EnterPressesButton(&app));
    app.installEventFilter(new FrontWindowTakesItsLetters(&app));
}

void keyboardOntoClickedTabs(QCoreApplication& app)
{
    app.installEventFilter(new KeyboardOntoClickedTabs(&app));
}

void setLocked(QPlainTextEdit* box, bool locked)
{
    box->setReadOnly(locked);
    if (locked)
        box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

namespace {
template <typename Box>
void showOnlyBox(Box* box, bool showOnly)
{
    box->setReadOnly(showOnly);
    // The box keeps the rest of its focus policy (a click, the wheel); only Tab leaves it.
    const int policy = box->focusPolicy();
    box->setFocusPolicy(Qt::FocusPolicy(showOnly ? policy & ~Qt::TabFocus : policy | Qt::TabFocus));
}
} // namespace

void setShowOnly(QLineEdit* box, bool showOnly) { showOnlyBox(box, showOnly); }

void setShowOnly(QAbstractSpinBox* box, bool showOnly) { showOnlyBox(box, showOnly); }

namespace {
// Escape reaches a dialog only when the control with the keys leaves it (a box's own popup keeps it).
class StayOnEscape : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != parent() || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        return key->key() == Qt::Key_Escape && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    }
};
} // namespace

void stayOnEscape(QDialog* window) { window->installEventFilter(new StayOnEscape(window)); }

void handKeyboardFrom(QWidget* button, QWidget* rest)
{
    // The window's focus widget, not the application's: the button keeps it while a box of its
    // own stands in front.
    if (button->window()->focusWidget() == button && rest && rest->isEnabled() && rest->isVisible())
        rest->setFocus(Qt::OtherFocusReason);
}

void disableHandingKeyboardTo(QWidget* button, QWidget* rest)
{
    handKeyboardFrom(button, rest);
    button->setEnabled(false);
}

ButtonAway::ButtonAway(QWidget* button)
    : m_button(button), m_hadKeyboard(button->window()->focusWidget() == button)
{
    button->setEnabled(false);
}

void ButtonAway::back()
{
    if (!m_button)
        return;
    m_button->setEnabled(true);
    if (m_hadKeyboard)
        m_button->setFocus(Qt::OtherFocusReason);
}

void spaceCaptionAround(QLabel* caption, const std::vector<QWidget*>& boxes)
{
    const QFontMetrics fm(caption->font());
    QWidget* window = caption->window();
    const int textLeft = caption->mapTo(window, caption->contentsRect().topLeft()).x() + caption->margin();
    // A word stands this far from a box's edge.
    const int clearance = std::max(2, fm.horizontalAdvance(QLatin1Char(' ')));
    QString text = caption->text();
    for (const QWidget* box : boxes) {
        const int boxLeft = box->mapTo(window, QPoint(0, 0)).x() - textLeft;
        const int boxRight = boxLeft + box->width();
        for (qsizetype i = 0; i < text.size();) {
            while (i < text.size() && text[i].isSpace())
                ++i;
            const qsizetype start = i;
            while (i < text.size() && !text[i].isSpace())
                ++i;
            if (i == start)
                break;
            const int x = fm.horizontalAdvance(text.left(start));
            const int end = x + fm.horizontalAdvance(text.mid(start, i - start));
            // A word under the box that a gap leads into moves past it; the rest follow it.
            if (start > 0 && text[start - 1].isSpace() && end > boxLeft && x < boxRight + clearance
                && x >= boxLeft - clearance) {
                qsizetype blanks = 0;
                while (fm.horizontalAdvance(text.left(start) + QString(blanks, QLatin1Char(' '))) < boxRight + clearance)
                    ++blanks;
                text.insert(start, QString(blanks, QLatin1Char(' ')));
                break;
            }
        }
    }
    caption->setText(text);
}

// --- the builder ---------------------------------------------------------------------------------

QString ControlBuilder::arrayName(const QString& name, int index)
{
    return QStringLiteral("%1(%2)").arg(name).arg(index);
}

void ControlBuilder::place(QWidget* control, const QString& name, int left, int top, int width, int height) const
{
    if (!name.isEmpty())
        control->setObjectName(name);
    control->setGeometry(twipsRect(left, top, width, height));
}

QLabel* ControlBuilder::label(const QString& name, const QString& caption, int left, int top, int width, int height)
{
    auto* l = add<QLabel>(name, left, top, width, height);
    l->setTextFormat(Qt::PlainText);
    l->setText(caption);
    return l;
}

QLineEdit* ControlBuilder::textBox(const QString& name, int left, int top, int width, int height)
{
    return add<QLineEdit>(name, left, top, width, height);
}

QPlainTextEdit* ControlBuilder::memo(const QString& name, int left, int top, int width, int height)
{
    auto* t = add<QPlainTextEdit>(name, left, top, width, height);
    // Tab moves on to the next control, as in every other box; a text box types no tab.
    t->setTabChangesFocus(true);
    return t;
}

QTextEdit* ControlBuilder::richText(const QString& name, int left, int top, int width, int height)
{
    auto* t = add<QTextEdit>(name, left, top, width, height);
    // Database text is shown as it is, never read as markup.
    t->setAcceptRichText(false);
    t->setTabChangesFocus(true);
    return t;
}

QPushButton* ControlBuilder::button(const QString& name, const QString& caption, int left, int top, int width,
                                    int height)
{
    auto* b = add<QPushButton>(name, left, top, width, height);
    b->setText(caption);
    return b;
}

QCheckBox* ControlBuilder::checkBox(const QString& name, const QString& caption, int left, int top, int width,
                                    int height)
{
    auto* c = add<QCheckBox>(name, left, top, width, height);
    c->setText(caption);
    return c;
}

QRadioButton* ControlBuilder::option(const QString& name, const QString& caption, int left, int top, int width,
                                     int height)
{
    auto* o = add<QRadioButton>(name, left, top, width, height);
    o->setText(caption);
    return o;
}

QComboBox* ControlBuilder::comboBox(const QString& name, int left, int top, int width, int height)
{
    return add<QComboBox>(name, left, top, width, height);
}

QListWidget* ControlBuilder::listBox(const QString& name, int left, int top, int width, int height)
{
    return add<QListWidget>(name, left, top, width, height);
}

QFrame* ControlBuilder::frame(const QString& name, int left, int top, int width, int height)
{
    auto* f = add<QFrame>(name, left, top, width, height);
    f->setFrameShape(QFrame::Box);
    return f;
}

QGroupBox* ControlBuilder::groupBox(const QString& name, const QString& caption, int left, int top, int width,
                                    int height)
{
    auto* g = add<QGroupBox>(name, left, top, width, height);
    g->setTitle(caption);
    return g;
}

namespace {
template <typename T>
std::vector<T*> controlArray(ControlBuilder& b, const QString& name, const QStringList& captions, int left, int top,
                             int width, int height, int step)
{
    std::vector<T*> controls;
    for (int i = 0; i < captions.size(); ++i) {
        const int x = step > 0 ? left + i * step : left;
        const int y = step < 0 ? top + i * -step : top;
        T* c = b.add<T>(ControlBuilder::arrayName(name, i), x, y, width, height);
        c->setText(captions[i]);
        controls.push_back(c);
    }
    return controls;
}
} // namespace

std::vector<QPushButton*> ControlBuilder::buttonArray(const QString& name, const QStringList& captions, int left,
                                                      int top, int width, int height, int step)
{
    return controlArray<QPushButton>(*this, name, captions, left, top, width, height, step);
}

std::vector<QRadioButton*> ControlBuilder::optionArray(const QString& name, const QStringList& captions, int left,
                                                       int top, int width, int height, int step)
{
    return controlArray<QRadioButton>(*this, name, captions, left, top, width, height, step);
}

std::vector<QPushButton*> ControlBuilder::buttonArray(const QString& name, const std::vector<Placed>& buttons)
{
    std::vector<QPushButton*> controls;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const Placed& p = buttons[i];
        controls.push_back(button(arrayName(name, int(i)), p.caption, p.left, p.top, p.width, p.height));
    }
    return controls;
}

// --- failures ------------------------------------------------------------------------------------

void showFailure(const QString& source, const QString& description, const QString& title, int style)
{
    MsgBox(source.isEmpty() ? description : source + QStringLiteral(": ") + description, style, title);
}

QString failureDescription()
{
    try {
        throw;
    } catch (const DbError& e) {
        return e.Description();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("An unexpected error ended the action.");
    }
}

// --- edges ---------------------------------------------------------------------------------------

namespace {

// One per parent: keeps each follower's distances and applies them when the parent resizes.
class EdgeFollower : public QObject
{
public:
    explicit EdgeFollower(QWidget* parent) : QObject(parent), m_parent(parent)
    {
        setObjectName(QStringLiteral("EdgeFollower"));
        parent->installEventFilter(this);
    }

    void follow(QWidget* control, Qt::Edges edges)
    {
        const QRect g = control->geometry();
        const QSize p = m_parent->size();
        m_followers.erase(std::remove_if(m_followers.begin(), m_followers.end(),
                                         [control](const Follower& f) { return f.control == control; }),
                          m_followers.end());
        m_followers.push_back({control, edges, p.width() - g.right(), p.height() - g.bottom()});
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_parent && event->type() == QEvent::Resize)
            apply();
        return false;
    }

private:
    struct Follower
    {
        QPointer<QWidget> control;
        Qt::Edges edges;
        int rightGap;      // from its right edge to the parent's
        int bottomGap;
    };

    void apply()
    {
        const QSize p = m_parent->size();
        for (const Follower& f : m_followers) {
            if (!f.control)
                continue;
            QRect g = f.control->geometry();
            if (f.edges & Qt::RightEdge) {
                const int right = p.width() - f.rightGap;
                if (f.edges & Qt::LeftEdge)
                    g.setRight(std::max(g.left(), right));
                else
                    g.moveRight(right);
            }
            if (f.edges & Qt::BottomEdge) {
                const int bottom = p.height() - f.bottomGap;
                if (f.edges & Qt::TopEdge)
                    g.setBottom(std::max(g.top(), bottom));
                else
                    g.moveBottom(bottom);
            }
            f.control->setGeometry(g);
        }
    }

    QWidget* m_parent;
    std::vector<Follower> m_followers;
};

} // namespace

void setFittedText(QLabel* label, const QString& text)
{
    static const char* const ownFont = "corvantaOwnFont";
    const QVariant kept = label->property(ownFont);
    const QFont own = kept.isValid() ? kept.value<QFont>() : label->font();
    if (!kept.isValid())
        label->setProperty(ownFont, own);
    constexpr double smallest = 6;
    QFont font = own;
    auto fits = [&] {
        const QFontMetrics m(font, label);
        // A framed label without an indent of its own keeps half an "x" from its frame.
        const int indent = label->indent() >= 0 ? label->indent()
                                                : (label->frameWidth() > 0 ? m.horizontalAdvance(QLatin1Char('x')) / 2 : 0);
        return m.horizontalAdvance(text) <= label->contentsRect().width() - 2 * label->margin() - indent;
    };
    while (font.pointSizeF() > smallest && !fits())
        font.setPointSizeF(std::max(smallest, font.pointSizeF() - 0.25));
    label->setFont(font);
    label->setText(text);
}

void followEdges(QWidget* control, Qt::Edges edges)
{
    QWidget* parent = control->parentWidget();
    if (!parent)
        return;
    auto* follower = parent->findChild<EdgeFollower*>(QStringLiteral("EdgeFollower"), Qt::FindDirectChildrenOnly);
    if (!follower)
        follower = new EdgeFollower(parent);
    follower->follow(control, edges);
}
