#pragma once
#include <QObject>

#include <functional>
#include <vector>

class QWidget;

// The typed keys of an entry's boxes, handed to its KeyPress handler as character codes (Enter 13,
// Backspace 8, Ctrl+V 22, a character its code). The handler may change the code: 0 consumes the
// key, another code is typed in its place. Keys without a character code (arrows, Delete, Tab)
// never reach the handler.
class EntryKeys : public QObject
{
public:
    using Handler = std::function<void(int index, int& keyAscii)>;
    EntryKeys(const std::vector<QWidget*>& boxes, Handler handler, QObject* parent);

    // The number boxes' rule: a key passes when it is 0, Backspace, ".", "/" or a digit.
    static bool isNumberKey(int keyAscii)
    {
        return keyAscii == 0 || keyAscii == 8 || keyAscii == '.' || keyAscii == '/' || (keyAscii >= '0' && keyAscii <= '9');
    }

    // Moves the focus on from `box` as a Tab keystroke would, in the window's tab order.
    static void sendTab(QWidget* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QWidget*> m_boxes;
    Handler m_handler;
};
