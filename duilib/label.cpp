/*
 * Draws a label's text inside its rectangle less a padding, in the font, colour and alignment its
 * attributes choose. CTextUI is the same control with top-aligned, left-aligned, word-wrapped text
 * by default. SetAttribute maps attribute names onto style bits and setters, and most branches
 * invalidate so the change shows at the next paint; any other name goes on to CControlUI.
 */
#include "duilib/label.h"

#include <gdiplus.h>

#include "duilib/paint_manager.h"
#include "duilib/render.h"

namespace {

// An alpha byte of zero is read as "no alpha given" and made fully opaque: 0x00FF0000 becomes
// 0xFFFF0000. Any non-zero alpha is kept, so 0x80FF0000 stays half transparent.
DWORD Opaque(DWORD color) { return (color >> 24) == 0 ? (color | 0xFF000000u) : color; }

}  // namespace

CLabelUI::CLabelUI() = default;

void CLabelUI::SetTextColor(DWORD color) {
    m_dwTextColor = Opaque(color);
    Invalidate();
}

// The colour depends on the enabled state at paint time, so disabling the control needs no colour
// change, only a repaint.
DWORD CLabelUI::CurrentTextColor() const { return IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor; }

void CLabelUI::PaintText(Gdiplus::Graphics& g) {
    // Without a manager there is no font to draw with.
    if (m_sText.IsEmpty() || !m_pManager) return;
    // Padding shrinks the item rectangle on each side: item (0,0,100,20) with padding (4,2,4,2)
    // gives (4,2,96,18).
    RECT rc = m_rcItem;
    rc.left += m_rcTextPadding.left;
    rc.top += m_rcTextPadding.top;
    rc.right -= m_rcTextPadding.right;
    rc.bottom -= m_rcTextPadding.bottom;
    duirender::DrawText(g, m_pManager->GetFont(m_iFont), rc, m_sText.str(), CurrentTextColor(), m_uTextStyle,
                        m_pManager->GetTextForms());
}

void CLabelUI::SetAttribute(const wchar_t* name, const wchar_t* value) {
    std::wstring_view n(name), v(value);
    if (n == L"textcolor") SetTextColor(ParseColorAttr(value));
    else if (n == L"disabledtextcolor") SetDisabledTextColor(Opaque(ParseColorAttr(value)));
    else if (n == L"font") SetFont(duiattr::ParseInt(value, -1));
    else if (n == L"textpadding") SetTextPadding(ParseRectAttr(value));
    else if (n == L"align") {
        // The three horizontal bits are cleared first so exactly one is set; any value other than
        // "center" or "right" means left.
        m_uTextStyle &= ~(UITEXT_LEFT | UITEXT_CENTER | UITEXT_RIGHT);
        m_uTextStyle |= v == L"center" ? UITEXT_CENTER : v == L"right" ? UITEXT_RIGHT : UITEXT_LEFT;
        Invalidate();
    } else if (n == L"valign") {
        // Any value other than "top" or "bottom" means vertical centring.
        m_uTextStyle &= ~(UITEXT_TOP | UITEXT_VCENTER | UITEXT_BOTTOM);
        m_uTextStyle |= v == L"top" ? UITEXT_TOP : v == L"bottom" ? UITEXT_BOTTOM : UITEXT_VCENTER;
        Invalidate();
    } else if (n == L"wordbreak" || n == L"multiline") {
        // Word break and single line are kept mutually exclusive: setting one clears the other.
        if (duiattr::ParseBool(value)) {
            m_uTextStyle |= UITEXT_WORDBREAK;
            m_uTextStyle &= ~UITEXT_SINGLELINE;
        } else {
            m_uTextStyle &= ~UITEXT_WORDBREAK;
            m_uTextStyle |= UITEXT_SINGLELINE;
        }
        Invalidate();
    } else if (n == L"endellipsis") {
        if (duiattr::ParseBool(value)) m_uTextStyle |= UITEXT_END_ELLIPSIS;
        else m_uTextStyle &= ~UITEXT_END_ELLIPSIS;
    } else {
        CControlUI::SetAttribute(name, value);
    }
}

// Overrides the label's default style in the constructor body.
CTextUI::CTextUI() { m_uTextStyle = UITEXT_LEFT | UITEXT_TOP | UITEXT_WORDBREAK; }
