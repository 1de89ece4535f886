#include "requests/GridEntry.h"

#include "base/Controls.h"
#include "base/ModalKeys.h"
#include "base/MsgBox.h"
#include "base/Twips.h"
#include "platform/components/clsKeyFilter.h"
#include "platform/controls/KeyCodes.h"
#include "platform/controls/MSHFlexGrid.h"
#include "shared/modGlobals.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace {

constexpr int kNoLimit = 32767;

} // namespace

// The keyboard goes on while a window loads: its keys reach the program once the load lets the
// event loop run, in a box or dialog the load shows or after it, and each would go to whatever
// has the keyboard at that moment (the button that opened the window, which Enter presses again;
// the load's own box, which Enter or Space answers unread). From the load until the window is
// ready for them (shown, its box open for typing with the keyboard, nothing modal over it), keys
// for any control but the box are held, and so are all that follow the first held one, to keep
// their order; then they go to the box and to nothing else. A window that is never ready drops
// them: a box or dialog over it (the box then judges the keys that reach it, dropping those typed
// before it stood, however late the window system hands them over), the window closed or never
// shown, the box shut for typing, the time run out. The keys typed before the drop that the program
// reads only after it go too, where the window system stamps them with its clock: each would reach
// whatever has the keyboard then, the button that opened the window again.
class GridEntry::KeysWhileLoading : public QObject
{
public:
    KeysWhileLoading(QWidget& form, QLineEdit& box, QObject* parent) : QObject(parent), m_form(form), m_box(box) {}
    ~KeysWhileLoading() override { drop(); }

    void hold()
    {
        m_since.start();
        if (m_holding)
            return;
        m_holding = true;
        m_readySeen = false;
        m_shown = m_form.isVisible();
        qApp->installEventFilter(this);
        QTimer::singleShot(0, this, [this] { giveWhenReady(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_holding)
            return false;
        const QEvent::Type type = event->type();
        // Shown once, the window hidden at a later look was closed (a frame hides and shows its
        // window again as it is laid out, within one step).
        if (watched == &m_form && type == QEvent::Show)
            m_shown = true;
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        // A key that reaches a box or dialog over the window is the box's to take or drop.
        if (somethingOver()) {
            drop();
            return false;
        }
        if (m_held.empty() && forTheBox(widget))
            return false;
        // A held key is a key for the box: no shortcut takes it meanwhile.
        if (type == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        m_held.emplace_back(static_cast<QKeyEvent*>(event)->clone());
        return true;
    }

private:
    // A window that is not ready after this long drops the keys.
    static constexpr int kMostHeldMs = 5000;

    // The box's own keys, and those it leaves to the window around it (a modifier alone).
    bool forTheBox(const QWidget* widget) const
    {
        return widget == &m_box || (QApplication::focusWidget() == &m_box && widget->isAncestorOf(&m_box));
    }

    // A box or dialog of the load, or any other, over the window: the keys typed before it were
    // not typed for it.
    bool somethingOver() const
    {
        const QWidget* modal = QApplication::activeModalWidget();
        return modal && modal != m_form.window();
    }

    bool boxTakesKeys() const { return m_form.isVisible() && m_box.isVisible() && m_box.isEnabled(); }

    void giveWhenReady()
    {
        if (!m_holding)
            return;
        if (somethingOver()) {
            drop();
            return;
        }
        const bool shown = m_form.isVisible();
        if (m_shown && !shown) {
            drop();
            return;
        }
        // Ready at the last look, and neither closed nor covered since: a close asked while it
        // loaded has been done by now, and the keys gone with it.
        if (m_readySeen) {
            give();
            return;
        }
        if (!(boxTakesKeys() && QApplication::focusWidget() == &m_box)) {
            // Shown in front with its box shut or the keyboard elsewhere, the window will not be
            // ready for keys typed before: they go nowhere.
            const bool inFront = shown && m_form.window()->isActiveWindow();
            if (inFront || m_since.elapsed() >= kMostHeldMs)
                drop();
            else
                QTimer::singleShot(10, this, [this] { giveWhenReady(); });
            return;
        }
        // Ready once what was asked before it got ready has been done.
        m_readySeen = true;
        QMetaObject::invokeMethod(this, [this] { giveWhenReady(); }, Qt::QueuedConnection);
    }

    void give()
    {
        stop();
        std::vector<std::unique_ptr<QEvent>> held;
        held.swap(m_held);
        // A key may close the window or shut its box: the rest then go nowhere.
        const QPointer<QLineEdit> box(&m_box);
        for (const auto& key : held) {
            if (!box || !boxTakesKeys())
                break;
            QCoreApplication::sendEvent(box, key.get());
        }
    }

    void drop()
    {
        if (m_holding)
            ModalKeys::dropKeysTypedUntilNow();
        stop();
        m_held.clear();
    }

    void stop()
    {
        if (!m_holding)
            return;
        m_holding = false;
        qApp->removeEventFilter(this);
    }

    QWidget& m_form;
    QLineEdit& m_box;
    bool m_holding = false;
    bool m_readySeen = false;
    bool m_shown = false;
    QElapsedTimer m_since;
    std::vector<std::unique_ptr<QEvent>> m_held;
};

GridEntry::GridEntry(QWidget& form, MSHFlexGrid& grid, QLineEdit& text, QLabel& prompt, Setup setup, QObject* parent)
    : QObject(parent ? parent : &form), m_form(form), m_grid(grid), m_text(text), m_prompt(prompt),
      m_setup(std::move(setup))
{
    m_text.setFrame(false);
    m_text.setFont(formFont(9, true, QStringLiteral("Arial")));
    QPalette palette = m_text.palette();
    palette.setColor(QPalette::Base, QColor(0xC0, 0xFF, 0xFF));
    palette.setColor(QPalette::Text, palette.color(QPalette::ToolTipText));
    m_text.setPalette(palette);
    m_text.hide();

    connect(&m_grid, &MSHFlexGrid::EnterCell, this,
            [this] { runGuarded(src("MshFlexEntry"), [this] { mshflexEntry_EnterCell(); }); });
    connect(&m_grid, &MSHFlexGrid::LeaveCell, this,
            [this] { runGuarded(src("MshFlexEntry"), [this] { mshflexEntry_LeaveCell(); }); });
    m_text.installEventFilter(this);
    m_grid.view()->installEventFilter(this);
    m_form.installEventFilter(this);
    m_keysWhileLoading = new KeysWhileLoading(m_form, m_text, this);
}

QString GridEntry::src(const char* what) const { return m_setup.source + QLatin1Char('_') + QLatin1String(what); }

void GridEntry::Load()
{
    m_keysWhileLoading->hold();
    runGuarded(src("FormLoad"), [this] {
        m_text.clear();
        m_rowCounter = 1;
        m_grid.Clear();
        m_grid.setLayout(m_setup.format, m_setup.widths);
        if (m_setup.numbering != Numbering::Requests)
            m_grid.setTextMatrix(1, 0, numberText(1));
        m_grid.setRow(1);
        m_grid.setCol(1);
        m_text.setFixedHeight(twips(m_grid.RowHeight(1)));
        setLengthLimit(1);
        PutTextBox(1, 1);
        // The window opens for typing: the keys go to the box from the start. A window not shown
        // yet gives it the focus as it shows, once its frame is in the workspace.
        if (m_form.isVisible())
            m_text.setFocus();
        else
            m_focusOnShow = true;
    });
}

bool GridEntry::servesColumn(int col) const
{
    // A cell beyond the tables or the last entry column is reached only through the grid's own
    // keys or a click: the text box has nothing to offer there.
    return inTables(col) && col <= m_setup.lastEntryColumn;
}

void GridEntry::setLengthLimit(int col)
{
    if (!inTables(col))
        return;
    // A limit below the text held would cut it: a cell's whole text stays in the box.
    const int limit = m_setup.ColumnMaxLength[size_t(col)];
    const int maxLength = limit > 0 ? std::max(limit, int(m_text.text().size())) : kNoLimit;
    // Setting the limit puts the text in again, which drops its selection: only a new one is set.
    if (m_text.maxLength() != maxLength)
        m_text.setMaxLength(maxLength);
}

void GridEntry::PutTextBox(int col, int row)
{
    if (!servesColumn(col)) {
        m_text.hide();
        return;
    }
    // The message line says what to type in the cell the box is put on, and nothing over a
    // column without a prompt: a prompt left from another column would name the wrong thing.
    const auto showPrompt = [this, col] {
        const auto prompt = m_setup.prompts.find(col);
        m_prompt.setText(prompt != m_setup.prompts.end() ? prompt->second : QString());
    };
    if (m_setup.promptOnEveryPut)
        showPrompt();
    if (!ExcemptCol(col)) {
        if (m_setup.promptOnPlace && !m_setup.promptOnEveryPut)
            showPrompt();
        const QRect cell = m_grid.cellRect(row, col, m_text.parentWidget());
        m_text.move(cell.left() + twips(25), cell.top() + twips(25));
        m_text.setFixedWidth(std::max(0, twips(m_grid.ColWidth(col) - 20)));
        m_text.show();
        m_text.raise();
    }
    LoadTextBox(m_grid.TextMatrix(row, col));
    // Over a cell that holds a value the box opens with the value selected: what is typed
    // replaces it rather than joining it ("1" and a typed 2 make 2, not 12).
    if (!ExcemptCol(col) && !m_setup.AddingColumns[size_t(col)])
        m_text.selectAll();
}

void GridEntry::LoadTextBox(const QString& text)
{
    if (text.size() > m_text.maxLength())
        m_text.setMaxLength(int(text.size()));
    m_text.setText(text);
}

void GridEntry::RowsRemoved(int row)
{
    m_rowCounter = qint16(m_grid.dataRowCount());
    renumber();
    const int col = m_grid.Col();
    moveTo(std::clamp(row, 1, m_grid.Rows() - 1), col);
    setLengthLimit(col);
    PutTextBox(col, m_grid.Row());
}

bool GridEntry::ExcemptCol(int col) const
{
    if (exemptRule)
        return exemptRule(col, inTables(col));
    for (size_t i = 0; i < 6; ++i)
        if (m_setup.ExemptColumns[i] == col)
            return true;
    return false;
}

bool GridEntry::CompleteRow(int row) const
{
    for (int col : m_setup.requiredColumns)
        if (m_grid.TextMatrix(row, col).isEmpty())
            return false;
    return true;
}

void GridEntry::AddRow(int row)
{
    const int last = m_grid.Rows() - 1;
    if (m_grid.dataRowCount() >= 2 && !CompleteRow(last))
        return;
    if (!CompleteRow(row))
        return;
    ++m_rowCounter;
    m_grid.setRows(m_grid.Rows() + 1);
    m_grid.setTextMatrix(m_grid.Rows() - 1, 0, numberText(m_rowCounter));
}

QString GridEntry::numberText(int number) const
{
    return (m_setup.numbering == Numbering::Charging ? QStringLiteral(" ") : QString()) + QString::number(number);
}

void GridEntry::renumber()
{
    for (int r = 1; r < m_grid.Rows(); ++r)
        m_grid.setTextMatrix(r, 0, QString::number(r));
}

void GridEntry::DeleteRow(int row)
{
    if (cleanUpOnF3 && onDeleteLine)
        onDeleteLine(row);
    // Taking a row away moves the current cell; leaving a complete row then adds no row.
    const QScopedValueRollback removing(m_removing, true);
    if (row == 1) {
        m_grid.blankRow(1, 1, std::min(m_setup.firstRowBlankTo, m_grid.Cols() - 1));
    } else {
        m_grid.RemoveItem(row);
        --m_rowCounter;
        if (m_setup.numbering != Numbering::Charging)
            renumber();
    }
    const int last = m_grid.Rows() - 1;
    moveTo(last, 1);
    LoadTextBox(m_grid.TextMatrix(last, 1));
    m_text.setFocus();
    PutTextBox(1, last);
}

bool GridEntry::Check_Code(const QString& code) const
{
    const QString wanted = code.trimmed();
    if (wanted.isEmpty())
        return false;
    const int current = m_grid.Row();
    const bool byDept = m_setup.deptColumn >= 0;
    const QString dept = byDept ? m_grid.TextMatrix(current, m_setup.deptColumn).trimmed() : QString();
    // Every row but the one being entered: the last row may hold a line too, once completed.
    const int end = m_setup.checkLastRow ? m_grid.Rows() : m_grid.Rows() - 1;
    for (int r = 1; r < end; ++r) {
        if (r == current)
            continue;
        if (byDept && m_grid.TextMatrix(r, m_setup.deptColumn).trimmed() != dept)
            continue;
        if (m_grid.TextMatrix(r, m_setup.codeColumn).trimmed() == wanted)
            return true;
    }
    return false;
}

bool GridEntry::QualifiedRow(int row) const
{
    for (int c = 1; c < m_grid.Cols(); ++c)
        if (!m_grid.TextMatrix(row, c).trimmed().isEmpty())
            return true;
    return false;
}

bool GridEntry::typing() const
{
    if (m_text.isHidden())
        return false;
    const QString typed = m_text.text().trimmed();
    return !typed.isEmpty() && typed != m_grid.TextMatrix(m_grid.Row(), m_grid.Col()).trimmed();
}

void GridEntry::DeleteCommand()
{
    const int row = m_grid.Row();
    if (!QualifiedRow(row)) {
        MsgBox(QStringLiteral("Row cannot be deleted because there are no entries yet."), vbInformation,
               QStringLiteral("MESSAGE"));
        return;
    }
    if (MsgBox(QStringLiteral("Are you sure to delete the request?"), vbQuestion | vbYesNo, QStringLiteral("MESSAGE")) !=
        vbYes) {
        if (m_setup.numbering == Numbering::Charging)
            renumber();
        return;
    }
    if (onDeleteLine)
        onDeleteLine(row);
    if (m_grid.dataRowCount() == 1) {
        m_text.clear();
        m_grid.blankRow(row, 1, m_grid.Cols() - 1);
        if (m_setup.numbering == Numbering::Charging)
            renumber();
        return;
    }
    m_grid.RemoveItem(row);
    --m_rowCounter;
    LoadTextBox(m_grid.TextMatrix(m_grid.Row(), m_grid.Col()));
    renumber();
}

void GridEntry::mshflexEntry_EnterCell()
{
    const int col = m_grid.Col();
    if (!servesColumn(col)) {
        m_text.hide();
        return;
    }
    setLengthLimit(col);
    LoadTextBox(m_grid.TextMatrix(m_grid.Row(), col));
    PutTextBox(col, m_grid.Row());
    if (m_text.isVisible())
        m_text.setFocus();
}

void GridEntry::mshflexEntry_LeaveCell()
{
    m_text.hide();
    m_text.clear();
    if (!m_removing && m_grid.Col() < m_setup.leaveCellLimit && CompleteRow(m_grid.Row()))
        AddRow(m_grid.Row());
}

void GridEntry::txtEntry_GotFocus() { setLengthLimit(m_grid.Col()); }

int GridEntry::txtEntry_KeyPress(int keyAscii) const
{
    const int col = m_grid.Col();
    if (inTables(col) && m_setup.NumericColumns[size_t(col)]) {
        const bool passes = keyAscii == 8 || keyAscii == 46 || keyAscii == 47 || (keyAscii >= 48 && keyAscii <= 57);
        return passes ? keyAscii : 0;
    }
    return KeyFilter ? KeyFilter->AllUppers(keyAscii) : QChar(char16_t(keyAscii)).toUpper().unicode();
}

void GridEntry::moveTo(int row, int col)
{
    if (row != m_grid.Row())
        m_grid.setRow(row);
    if (col != m_grid.Col())
        m_grid.setCol(col);
}

bool GridEntry::txtEntry_KeyDown(int keyCode)
{
    const int row = m_grid.Row();
    const int col = m_grid.Col();
    const int last = m_grid.Rows() - 1;
    switch (keyCode) {
    case KeyCode::Home:
        for (int c = col - 1; c >= 1; --c)
            if (!ExcemptCol(c)) {
                moveTo(row, c);
                break;
            }
        break;
    case KeyCode::End:
        for (int c = col + 1; c <= m_setup.lastEntryColumn; ++c)
            if (!ExcemptCol(c)) {
                moveTo(row, c);
                break;
            }
        break;
    case KeyCode::Up:
        if (row > 1)
            moveTo(row - 1, col);
        break;
    case KeyCode::Down:
        if (row < last)
            moveTo(row + 1, col);
        break;
    case KeyCode::Left:
    case KeyCode::Right:
        break;
    case KeyCode::Return: {
        // A refused value is selected whole: the correction typed next replaces it.
        if (onEnter && !onEnter(col, row)) {
            m_text.selectAll();
            return true;
        }
        if (CompleteRow(row))
            AddRow(row);
        if (col == (wrapColumn ? wrapColumn(row) : m_setup.lastEntryColumn)) {
            moveTo(m_grid.Row(), 1);
            if (row < m_grid.Rows() - 1)
                moveTo(row + 1, 1);
        } else {
            for (int c = col + 1; c <= m_setup.lastEntryColumn; ++c)
                if (!ExcemptCol(c)) {
                    moveTo(row, c);
                    break;
                }
        }
        break;
    }
    default:
        return false;
    }
    setLengthLimit(m_grid.Col());
    PutTextBox(m_grid.Col(), m_grid.Row());
    return true;
}

bool GridEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched == &m_form && m_focusOnShow) {
        m_focusOnShow = false;
        if (!m_text.isHidden())
            m_text.setFocus();
        return false;
    }
    if (event->type() == QEvent::FocusIn && watched == &m_text) {
        runGuarded(src("txtEntry"), [this] { txtEntry_GotFocus(); });
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // The form previews keys: F3 takes the current line away wherever the focus is.
    if (key->key() == Qt::Key_F3) {
        runGuarded(src("Form_KeyDown"), [this] { DeleteRow(m_grid.Row()); });
        if (afterF3)
            afterF3();
        return true;
    }
    if (watched != &m_text)
        return false;
    // Before the key filter, which would drop the letter or type it.
    if (key->matches(QKeySequence::SelectAll)) {
        m_text.selectAll();
        return true;
    }
    const int keyCode = key->key() == Qt::Key_Enter ? int(KeyCode::Return) : KeyCode::fromQtKey(key->key());
    bool handled = false;
    bool ok = runGuarded(src("txtEntry"), [&] { handled = txtEntry_KeyDown(keyCode); });
    if (handled || !ok)
        return true;
    const QString typed = key->text();
    if (typed.size() != 1 || keyCode == KeyCode::Return)
        return false;
    const int ascii = typed.at(0).unicode();
    int use = ascii;
    runGuarded(src("txtEntry"), [&] { use = txtEntry_KeyPress(ascii); });
    if (use == 0)
        return true;
    if (use != ascii) {
        m_text.insert(QString(QChar(char16_t(use))));
        return true;
    }
    return false;
}
