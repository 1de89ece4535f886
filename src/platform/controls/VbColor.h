#pragma once
#include <QColor>
#include <QGuiApplication>
#include <QPalette>

// Colours as the windows write them: &H00BBGGRR, blue in the high byte and red in the low one, or
// &H800000nn for one of the system's colours, which follows the application's palette here.
inline QColor vbColor(quint32 value)
{
    if (value & 0x80000000u) {
        const QPalette p = QGuiApplication::palette();
        switch (value & 0xFFu) {
        case 0x05: return p.color(QPalette::Base);             // window background
        case 0x08: return p.color(QPalette::Text);             // window text
        case 0x0D: return p.color(QPalette::Highlight);
        case 0x0E: return p.color(QPalette::HighlightedText);
        case 0x0F: return p.color(QPalette::Button);           // button face
        case 0x10: return p.color(QPalette::Dark);             // button shadow
        case 0x11: return p.color(QPalette::Disabled, QPalette::Text);
        case 0x12: return p.color(QPalette::ButtonText);
        case 0x14: return p.color(QPalette::Light);            // button highlight
        case 0x17: return p.color(QPalette::ToolTipText);      // tooltip text
        case 0x18: return p.color(QPalette::ToolTipBase);      // tooltip background
        default: return p.color(QPalette::WindowText);
        }
    }
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}
