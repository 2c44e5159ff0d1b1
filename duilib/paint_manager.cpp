/*
 * Runs one window's control tree. It holds the root, lays the tree out on demand, paints it into a
 * kept back buffer and copies that buffer to the screen, and turns window messages into control
 * events while tracking the focused, hovered and pressed controls. Changes either mark rectangles
 * dirty through Invalidate or mark the whole frame stale through InvalidateAll; Paint lays out
 * first when NeedUpdate was called, redraws only what is dirty, then blits the parts the system
 * asked for. Fonts and images are built lazily per index or name and cached for the manager's
 * life. Init must bind the window first, since most methods do nothing without it, and
 * asynchronous notifications come back to DrainAsync through a posted registered message.
 */
#include "duilib/paint_manager.h"

#include <objidl.h>
#include <shlwapi.h>
#include <windowsx.h>

#include <algorithm>
#include <gdiplus.h>

#include "duilib/combo.h"
#include "duilib/container.h"
#include "duilib/control.h"
#include "duilib/edit.h"
#include "duilib/font_fallback.h"
#include "duilib/image_store.h"
#include "duilib/prepared_image.h"
#include "duilib/repaint_plan.h"
#include "duilib/option.h"
#include "duilib/resources.h"

namespace {

// Internal messages to the paint window. Registered, so they cannot collide with a
// window's own WM_APP messages.
UINT AsyncNotifyMessage() {
    // The id is registered once per process, on first use, and is the same for every window, so
    // MessageHandler can compare incoming messages against it.
    static UINT id = RegisterWindowMessageW(L"VelmoraDuiAsyncNotify");
    return id;
}
UINT EndEditMessage() {
    static UINT id = RegisterWindowMessageW(L"VelmoraDuiEndEdit");
    return id;
}

// The static token makes start-up happen once: after a successful start it is non-zero and later
// calls return at once.
void StartGdiplus() {
    static ULONG_PTR token = 0;
    if (token) return;
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
}

}  // namespace

// --- process-wide set-up ------------------------------------------------------

void CPaintManagerUI::SetInstance(HINSTANCE instance) { duires::SetInstance(instance); }
HINSTANCE CPaintManagerUI::GetInstance() { return duires::GetInstance(); }
CDuiString CPaintManagerUI::GetInstancePath() { return duires::GetInstancePath(); }
// A null folder or archive name is passed on as an empty string.
void CPaintManagerUI::SetResourcePath(const wchar_t* folder) { duires::SetResourcePath(folder ? folder : L""); }
CDuiString CPaintManagerUI::GetResourcePath() { return duires::GetResourcePath(); }
void CPaintManagerUI::SetResourceZip(const wchar_t* archiveName, bool cached) {
    duires::SetResourceZip(archiveName ? archiveName : L"", cached);
}
CDuiString CPaintManagerUI::GetResourceZip() { return duires::GetResourceZip(); }

// GetMessageW returns 0 on WM_QUIT and -1 on error, so `> 0` ends the loop on both. The library
// hook sees each message first, and only messages it does not consume are translated and
// dispatched.
void CPaintManagerUI::MessageLoop() {
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!TranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

// Consumes nothing, so every message goes on to translation and dispatch.
bool CPaintManagerUI::TranslateMessage(const MSG*) { return false; }

// --- one window ------------------------------------------------------------

CPaintManagerUI::CPaintManagerUI() = default;

// m_pRoot is cleared before the delete, so code run while the tree is destroyed finds no root
// through this manager.
CPaintManagerUI::~CPaintManagerUI() {
    CControlUI* root = m_pRoot;
    m_pRoot = nullptr;
    delete root;
    m_fonts.clear();
    m_images.clear();
}

void CPaintManagerUI::Init(HWND hwnd) {
    StartGdiplus();
    m_hWndPaint = hwnd;
}

// Re-attaching the same root keeps it; a different root deletes the old tree. The focus, hover and
// pressed pointers are cleared in both cases because they may point into the deleted tree.
bool CPaintManagerUI::AttachDialog(CControlUI* root) {
    if (!root) return false;
    if (m_pRoot && m_pRoot != root) {
        CControlUI* old = m_pRoot;
        m_pRoot = nullptr;
        delete old;
    }
    m_pFocus = m_pEventHover = m_pEventClick = nullptr;
    m_pRoot = root;
    root->SetManager(this, nullptr, true);
    NeedUpdate();
    return true;
}

CControlUI* CPaintManagerUI::FindControl(const wchar_t* name) const {
    // Null or empty names return null without searching the tree.
    return (m_pRoot && name && *name) ? m_pRoot->FindControlByName(name) : nullptr;
}

CControlUI* CPaintManagerUI::FindControl(POINT pt) const {
    if (!m_pRoot) return nullptr;
    // Pending layout is done first so hit-testing uses current positions; layout changes state,
    // hence the const_cast.
    const_cast<CPaintManagerUI*>(this)->UpdateLayout();
    return m_pRoot->FindControlAt(pt);
}

bool CPaintManagerUI::AddNotifier(INotifyUI* notifier) {
    // Null and already registered notifiers are refused with false, so each notifier is called at
    // most once per notification.
    if (!notifier || std::find(m_notifiers.begin(), m_notifiers.end(), notifier) != m_notifiers.end()) return false;
    m_notifiers.push_back(notifier);
    return true;
}

bool CPaintManagerUI::RemoveNotifier(INotifyUI* notifier) {
    auto it = std::find(m_notifiers.begin(), m_notifiers.end(), notifier);
    if (it == m_notifiers.end()) return false;
    m_notifiers.erase(it);
    return true;
}

// Time and cursor position (in client coordinates) are stamped on every notification, sync or
// async. An async one is copied into the queue and one registered message is posted per
// notification, though each posted message drains the whole queue, so later posts may find it
// empty.
void CPaintManagerUI::SendNotify(TNotifyUI& msg, bool async) {
    msg.dwTimestamp = GetTickCount();
    if (m_hWndPaint) {
        POINT pt{};
        GetCursorPos(&pt);
        ScreenToClient(m_hWndPaint, &pt);
        msg.ptMouse = pt;
    }
    if (async) {
        m_asyncQueue.push_back(msg);
        if (m_hWndPaint) ::PostMessageW(m_hWndPaint, AsyncNotifyMessage(), 0, 0);
        return;
    }
    // A notifier may remove itself (or others) while being notified.
    std::vector<INotifyUI*> notifiers = m_notifiers;
    // Iterates the copy while checking the live list: a notifier removed during the loop is
    // skipped, and one added during the loop is not called for this message.
    for (INotifyUI* n : notifiers) {
        if (std::find(m_notifiers.begin(), m_notifiers.end(), n) == m_notifiers.end()) continue;
        n->Notify(msg);
    }
}

void CPaintManagerUI::SendNotify(CControlUI* control, const wchar_t* type, WPARAM wParam, LPARAM lParam, bool async) {
    TNotifyUI msg;
    msg.sType = type;
    msg.pSender = control;
    msg.wParam = wParam;
    msg.lParam = lParam;
    SendNotify(msg, async);
}

// The queue is swapped out before delivery, so notifications sent async from inside Notify land in
// a fresh queue and wait for their own posted message instead of extending this loop.
void CPaintManagerUI::DrainAsync() {
    std::vector<TNotifyUI> pending;
    pending.swap(m_asyncQueue);
    for (TNotifyUI& msg : pending) {
        std::vector<INotifyUI*> notifiers = m_notifiers;
        for (INotifyUI* n : notifiers) {
            if (std::find(m_notifiers.begin(), m_notifiers.end(), n) == m_notifiers.end()) continue;
            n->Notify(msg);
        }
    }
}

void CPaintManagerUI::SetRoundCorner(int cx, int cy) {
    m_szRoundCorner = SIZE{cx, cy};
    ApplyRoundCorner();
}

void CPaintManagerUI::ApplyRoundCorner() {
    // Nothing is applied while minimized or when both corner sizes are zero. The region is in
    // window coordinates and one pixel larger than the window rectangle: a 400x300 window gets a
    // region from (0,0) to (401,301).
    if (!m_hWndPaint || (m_szRoundCorner.cx == 0 && m_szRoundCorner.cy == 0) || IsIconic(m_hWndPaint)) return;
    RECT rc{};
    GetWindowRect(m_hWndPaint, &rc);
    win32::set_window_region(m_hWndPaint,
                             win32::unique_hrgn(CreateRoundRectRgn(0, 0, rc.right - rc.left + 1, rc.bottom - rc.top + 1,
                                                                   m_szRoundCorner.cx, m_szRoundCorner.cy)),
                             TRUE);
}

void CPaintManagerUI::SetInitSize(int cx, int cy) {
    m_szInitWindowSize = SIZE{cx, cy};
    // The size is always stored, but the window is resized only when it exists and both sizes are
    // positive; position, z-order and activation are left untouched.
    if (m_hWndPaint && cx > 0 && cy > 0)
        SetWindowPos(m_hWndPaint, nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

void CPaintManagerUI::AddFont(int index, const wchar_t* face, int size, bool bold, bool underline, bool italic,
                              bool isDefault) {
    // operator[] creates the entry or reuses an existing one, and resetting it to FontInfo{} drops
    // the cached GDI+ font and HFONT so both are rebuilt with the new settings.
    FontInfo& info = m_fonts[index];
    info = FontInfo{};
    m_texts.Clear();  // kept texts name the replaced font's object
    // An empty face gets a fixed default and a non-positive size becomes 12. The first font added
    // becomes the default unless a later font is explicitly marked default.
    info.face = face && *face ? face : L"Microsoft YaHei";
    info.size = size > 0 ? size : 12;
    info.bold = bold;
    info.underline = underline;
    info.italic = italic;
    if (isDefault || m_defaultFont < 0) m_defaultFont = index;
}

// Lookup goes index, then default, then a freshly created font 0. For example, with fonts {0, 1}
// and default 1, index -1 yields font 1. With no fonts at all, font 0 is created and made the
// default. m_fonts is a std::map, so the returned reference survives later insertions.
CPaintManagerUI::FontInfo& CPaintManagerUI::FontAt(int index) {
    auto it = m_fonts.find(index);
    if (it == m_fonts.end()) it = m_fonts.find(m_defaultFont);
    if (it == m_fonts.end()) {
        AddFont(0, L"Microsoft YaHei", 12, false, false, false, true);
        it = m_fonts.find(0);
    }
    return it->second;
}

Gdiplus::Font* CPaintManagerUI::GetFont(int index) {
    StartGdiplus();
    FontInfo& info = FontAt(index);
    // Built on first use and cached in the FontInfo until AddFont replaces that index.
    if (!info.font) {
        INT style = (info.bold ? Gdiplus::FontStyleBold : 0) | (info.underline ? Gdiplus::FontStyleUnderline : 0) |
                    (info.italic ? Gdiplus::FontStyleItalic : 0);
        Gdiplus::FontFamily family(dui::UsableFontFace(info.face).c_str());
        // The family must both construct and be installed; otherwise no font is made here and the
        // fallback below runs.
        if (family.GetLastStatus() == Gdiplus::Ok && family.IsAvailable()) {
            info.font = std::make_unique<Gdiplus::Font>(&family, static_cast<Gdiplus::REAL>(info.size), style,
                                                        Gdiplus::UnitPixel);
        }
        if (!info.font || info.font->GetLastStatus() != Gdiplus::Ok) {
            // The face is not installed: use the generic family rather than no text.
            info.font = std::make_unique<Gdiplus::Font>(Gdiplus::FontFamily::GenericSansSerif(),
                                                        static_cast<Gdiplus::REAL>(info.size), style, Gdiplus::UnitPixel);
        }
    }
    return info.font.get();
}

HFONT CPaintManagerUI::GetHFont(int index) {
    FontInfo& info = FontAt(index);
    if (!info.hfont) {
        // A negative height asks GDI for that character height in pixels, matching the pixel size
        // used by the GDI+ font.
        info.hfont.reset(CreateFontW(-info.size, 0, 0, 0, info.bold ? FW_BOLD : FW_NORMAL, info.italic,
                                     info.underline, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                     CLEARTYPE_QUALITY, DEFAULT_PITCH, dui::UsableFontFace(info.face).c_str()));
    }
    return info.hfont.get();
}

int CPaintManagerUI::GetFontHeight(int index) {
    HFONT font = GetHFont(index);
    const win32::unique_window_dc dc(m_hWndPaint);
    // Without a window DC, or if the metrics call fails, the height is estimated as size plus 4: a
    // 12-pixel font gives 16.
    int height = FontAt(index).size + 4;
    if (dc) {
        // The guard selects the font into the DC and puts the previous object back when it goes
        // out of scope, before the DC is released.
        const win32::select_object_guard selected(dc.get(), font);
        TEXTMETRICW tm{};
        if (GetTextMetricsW(dc.get(), &tm)) height = tm.tmHeight;
    }
    return height;
}

Gdiplus::Bitmap* CPaintManagerUI::GetImage(const wchar_t* name) {
    duiimg::PreparedImage* image = GetPreparedImage(name);
    return image ? image->Pixels() : nullptr;
}

// Hits come from m_images. Names that failed once are remembered in m_missingImages, so a missing
// image is not retried at every paint, and the failure reason is kept as the last error. The
// returned pointer is owned by the shared_ptr held in m_images.
duiimg::PreparedImage* CPaintManagerUI::GetPreparedImage(const wchar_t* name) {
    if (!name || !*name) return nullptr;
    std::wstring key(name);
    auto it = m_images.find(key);
    if (it != m_images.end()) return it->second.get();
    if (m_missingImages.count(key)) return nullptr;
    StartGdiplus();
    std::wstring error;
    std::shared_ptr<duiimg::PreparedImage> image = duiimg::LoadSharedImage(key, error);
    if (!image) {
        m_missingImages.insert(key);
        m_sLastError = (L"image " + error).c_str();
        return nullptr;
    }
    duiimg::PreparedImage* raw = image.get();
    m_images.emplace(key, std::move(image));
    return raw;
}

void CPaintManagerUI::PrefetchImages(const std::vector<std::wstring>& atRest,
                                     const std::vector<std::wstring>& inOtherStates) {
    std::vector<std::wstring> wanted;
    // Only names neither loaded nor known missing are prefetched, in the given order.
    for (const std::wstring& name : atRest)
        if (!name.empty() && !m_images.count(name) && !m_missingImages.count(name)) wanted.push_back(name);
    // Replaces any earlier deferred list; Paint hands it back here, with an empty second list,
    // once the first paint after this call is done.
    m_prefetchAfterPaint = inOtherStates;
    if (wanted.empty()) return;
    StartGdiplus();
    duiimg::PrefetchSharedImages(wanted);
}

void CPaintManagerUI::Invalidate(const RECT& rc) {
    // Empty or inverted rectangles are ignored, as is everything before Init.
    if (!m_hWndPaint || rc.right <= rc.left || rc.bottom <= rc.top) return;
    m_dirty.push_back(rc);
    // A long run of changes between two paints becomes one redraw of the window.
    if (m_dirty.size() > 64) InvalidateAll();
    // FALSE asks for no background erase; Paint covers the area from the back buffer.
    InvalidateRect(m_hWndPaint, &rc, FALSE);
}

void CPaintManagerUI::InvalidateAll() {
    // Paint then redraws the whole client area instead of the individual dirty rectangles.
    m_bBackValid = false;
    m_dirty.clear();
    if (m_hWndPaint) InvalidateRect(m_hWndPaint, nullptr, FALSE);
}

void CPaintManagerUI::NeedUpdate() {
    m_bUpdateNeeded = true;
    InvalidateAll();
}

void CPaintManagerUI::UpdateLayout() {
    if (!m_bUpdateNeeded || !m_pRoot || !m_hWndPaint) return;
    // The flag is cleared before SetPos, so a NeedUpdate raised during layout schedules another
    // pass instead of being lost. An empty client area (for example while minimized) clears the
    // flag without moving anything.
    m_bUpdateNeeded = false;
    RECT client{};
    GetClientRect(m_hWndPaint, &client);
    if (client.right > client.left && client.bottom > client.top) m_pRoot->SetPos(client);
    InvalidateAll();
}

void CPaintManagerUI::SetFocus(CControlUI* control) {
    if (control == m_pFocus) return;
    // A control that cannot take focus is treated as null, so the call clears the focus instead.
    if (control && (!control->IsFocusable() || !control->IsReallyVisible() || !control->IsEnabled())) control = nullptr;
    // Keyboard input must come to this window while a windowless control is focused.
    if (m_hWndPaint && ::GetFocus() != m_hWndPaint && !(m_pEditing && ::GetFocus() == m_pEditing->GetNativeWindow()))
        if (IsWindowEnabled(m_hWndPaint)) ::SetFocus(m_hWndPaint);
    // m_pFocus is null while the old control handles KILLFOCUS, so GetFocus from inside that
    // handler returns null.
    CControlUI* old = m_pFocus;
    m_pFocus = nullptr;
    if (old) {
        TEventUI event;
        event.Type = UIEVENT_KILLFOCUS;
        event.pSender = old;
        event.dwTimestamp = GetTickCount();
        old->DoEvent(event);
    }
    // A control from another manager's tree leaves the focus empty.
    if (control && control->GetManager() == this) {
        m_pFocus = control;
        TEventUI event;
        event.Type = UIEVENT_SETFOCUS;
        event.pSender = control;
        event.dwTimestamp = GetTickCount();
        control->DoEvent(event);
    }
}

// Collects tab stops in pre-order. An invisible control hides its whole subtree, and a combo box
// can be a stop itself while its items are not visited.
void CPaintManagerUI::CollectFocusable(CControlUI* control, std::vector<CControlUI*>& out) const {
    if (!control || !control->IsVisible()) return;
    if (control->IsFocusable() && control->IsEnabled()) out.push_back(control);
    if (auto* container = dynamic_cast<CContainerUI*>(control)) {
        if (dynamic_cast<CComboUI*>(control)) return;  // combo items are not tab stops
        for (int i = 0; i < container->GetCount(); ++i) CollectFocusable(container->GetItemAt(i), out);
    }
}

bool CPaintManagerUI::SetNextTabControl(bool forward) {
    std::vector<CControlUI*> stops;
    CollectFocusable(m_pRoot, stops);
    if (stops.empty()) return false;
    auto it = std::find(stops.begin(), stops.end(), m_pFocus);
    std::size_t index = 0;
    // When the focus is not a stop, forward starts at the first stop and backward at the last.
    // Otherwise the index wraps: with 3 stops and focus on 0, backward gives (0 + 3 - 1) % 3 = 2.
    if (it == stops.end()) index = forward ? 0 : stops.size() - 1;
    else if (forward) index = (static_cast<std::size_t>(it - stops.begin()) + 1) % stops.size();
    else index = (static_cast<std::size_t>(it - stops.begin()) + stops.size() - 1) % stops.size();
    // The focus ring appears now even when the focus stays where it is.
    if (!m_bKeyboardFocus && m_pFocus) m_pFocus->Invalidate();
    m_bKeyboardFocus = true;
    SetFocus(stops[index]);
    return true;
}

void CPaintManagerUI::ReapObjects(CControlUI* control, bool keepRegistration) {
    // True when c is the control or any of its descendants, so references into a removed subtree
    // are cleared too.
    auto within = [control](CControlUI* c) {
        for (; c; c = c->GetParent())
            if (c == control) return true;
        return false;
    };
    if (within(m_pEventHover)) m_pEventHover = nullptr;
    if (within(m_pEventClick)) {
        m_pEventClick = nullptr;
        // The capture is released only if this window still holds it.
        if (GetCapture() == m_hWndPaint) ReleaseCapture();
    }
    if (within(m_pFocus)) {
        // When the registration is kept (the control is hidden), the focus leaves through SetFocus
        // so the control gets KILLFOCUS; otherwise the pointer is cleared without sending any
        // event.
        if (keepRegistration) SetFocus(nullptr);
        else m_pFocus = nullptr;
    }
    if (m_pEditing && within(m_pEditing)) m_pEditing = keepRegistration ? m_pEditing : nullptr;
    if (keepRegistration) return;
    // Only notifications whose sender is exactly this control are dropped; those of its
    // descendants stay queued.
    m_asyncQueue.erase(std::remove_if(m_asyncQueue.begin(), m_asyncQueue.end(),
                                      [control](const TNotifyUI& n) { return n.pSender == control; }),
                       m_asyncQueue.end());
}

void CPaintManagerUI::AddOptionGroup(const CDuiString& group, COptionUI* option) {
    // A group is created on first use; adding the same option twice keeps one entry.
    auto& members = m_optionGroups[group.str()];
    if (std::find(members.begin(), members.end(), option) == members.end()) members.push_back(option);
}

void CPaintManagerUI::RemoveOptionGroup(const CDuiString& group, COptionUI* option) {
    auto it = m_optionGroups.find(group.str());
    if (it == m_optionGroups.end()) return;
    auto& members = it->second;
    // An emptied group stays in the map as an empty list.
    members.erase(std::remove(members.begin(), members.end(), option), members.end());
}

std::vector<COptionUI*> CPaintManagerUI::GetOptionGroup(const CDuiString& group) const {
    auto it = m_optionGroups.find(group.str());
    // Returns a copy, so the caller may add or remove options while iterating it.
    return it == m_optionGroups.end() ? std::vector<COptionUI*>{} : it->second;
}

void CPaintManagerUI::PostEndEdit() {
    // Posted rather than handled at once, so the focus check in MessageHandler runs after the
    // current focus change has settled.
    if (m_hWndPaint) ::PostMessageW(m_hWndPaint, EndEditMessage(), 0, 0);
}

void CPaintManagerUI::EnsureBackBuffer(int cx, int cy) {
    // A buffer of the same size is reused; the frame it holds stays valid.
    if (m_backDc && m_szBack.cx == cx && m_szBack.cy == cy) return;
    // Tear-down order matters: the bitmap is deselected first, then the DC and bitmap are freed.
    m_backSelected.reset();
    m_backDc.reset();
    m_backBitmap.reset();
    void* bits = nullptr;
    {
        const win32::unique_window_dc screen(m_hWndPaint);
        m_backDc.reset(CreateCompatibleDC(screen.get()));
        // A top-down DIB puts row 0 at the top of memory, which is the layout FillOpaque assumes
        // when it writes m_backPixels directly.
        m_backBitmap = win32::make_top_down_dib(screen.get(), cx, cy, &bits);
    }
    m_backPixels = static_cast<std::uint32_t*>(bits);
    if (m_backDc && m_backBitmap) m_backSelected.emplace(m_backDc.get(), m_backBitmap.get());
    m_szBack = SIZE{cx, cy};
    // A new buffer holds no frame yet, so the next redraw covers the whole client area.
    m_bBackValid = false;
}

void CPaintManagerUI::Paint() {
    // Images first drawn in this frame come out of one reading of the archive.
    const duires::ArchiveSession archiveRead;
    UpdateLayout();
    // What the system wants on screen, as separate rectangles.
    std::vector<RECT> shown;
    {
        const win32::unique_hrgn region(CreateRectRgn(0, 0, 0, 0));
        // The update region must be read before BeginPaint, which validates it and empties it.
        if (region && GetUpdateRgn(m_hWndPaint, region.get(), FALSE) > NULLREGION)
            shown = duipaint::RegionRects(region.get());
    }
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(m_hWndPaint, &ps);
    if (!dc) return;
    // With no region, or too many separate parts, the single bounding rectangle from BeginPaint is
    // copied instead.
    if (shown.empty() || shown.size() > duipaint::kMaxSeparateParts) shown.assign(1, ps.rcPaint);
    RECT client{};
    GetClientRect(m_hWndPaint, &client);
    // A zero-sized client area skips drawing, but EndPaint still runs.
    if (client.right > 0 && client.bottom > 0) {
        EnsureBackBuffer(client.right, client.bottom);
        if (m_backDc && m_backBitmap) {
            // Taken before drawing: a control that changes while being drawn is
            // redrawn at the next paint.
            std::vector<RECT> redraw = duipaint::RectsToRedraw(!m_bBackValid, client, m_dirty);
            // The dirty list is emptied and the frame marked complete before drawing, so
            // invalidations raised while controls draw are kept for the next paint.
            m_dirty.clear();
            m_bBackValid = true;
            if (!redraw.empty()) {
                Gdiplus::Graphics g(m_backDc.get());
                g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
                for (const RECT& rc : redraw) {
                    // What was drawn for the previous part is in the pixels before
                    // they are written directly.
                    g.Flush(Gdiplus::FlushIntentionSync);
                    // GdiFlush finishes batched GDI calls, since FillOpaque writes the bitmap
                    // memory behind the backs of both GDI+ and GDI.
                    GdiFlush();
                    duipaint::FillOpaque(m_backPixels, m_szBack.cx, m_szBack.cy, rc, m_dwBackground);
                    // The clip keeps each control's drawing inside the part being redrawn, so
                    // pixels outside it keep the kept frame.
                    g.SetClip(Gdiplus::Rect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top));
                    if (m_pRoot) m_pRoot->DoPaint(g, rc);
                }
                g.Flush(Gdiplus::FlushIntentionSync);
            }
            // Parts that were not redrawn are copied unchanged from the kept frame.
            for (const RECT& rc : shown)
                BitBlt(dc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, m_backDc.get(), rc.left, rc.top,
                       SRCCOPY);
        }
    }
    EndPaint(m_hWndPaint, &ps);
    // Deferred images are requested only now, after the paint, and the list is swapped out first
    // so a later PrefetchImages call can fill it again.
    if (!m_prefetchAfterPaint.empty()) {
        std::vector<std::wstring> later;
        later.swap(m_prefetchAfterPaint);
        PrefetchImages(later, {});
    }
}

void CPaintManagerUI::DispatchMouse(int type, POINT pt, WPARAM wParam) {
    TEventUI event;
    event.Type = type;
    event.ptMouse = pt;
    event.wParam = wParam;
    event.wKeyState = static_cast<WORD>(wParam);
    event.dwTimestamp = GetTickCount();
    // While a button is held, every mouse event goes to the pressed control and the hover does not
    // change.
    CControlUI* target = m_pEventClick ? m_pEventClick : FindControl(pt);
    if (type == UIEVENT_MOUSEMOVE && !m_pEventClick) {
        // The old hover control gets MOUSELEAVE before the new one gets MOUSEENTER.
        if (target != m_pEventHover) {
            if (m_pEventHover) {
                TEventUI leave = event;
                leave.Type = UIEVENT_MOUSELEAVE;
                leave.pSender = m_pEventHover;
                m_pEventHover->DoEvent(leave);
            }
            m_pEventHover = target;
            if (target) {
                TEventUI enter = event;
                enter.Type = UIEVENT_MOUSEENTER;
                enter.pSender = target;
                target->DoEvent(enter);
            }
        }
    }
    if (target) {
        event.pSender = target;
        target->DoEvent(event);
    }
}

bool CPaintManagerUI::MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (!m_hWndPaint) return false;
    if (msg == AsyncNotifyMessage()) {
        DrainAsync();
        result = 0;
        return true;
    }
    if (msg == EndEditMessage()) {
        if (m_pEditing && ::GetFocus() != m_pEditing->GetNativeWindow() && m_pFocus == m_pEditing) SetFocus(nullptr);
        result = 0;
        return true;
    }
    switch (msg) {
        // Claimed as handled with a non-zero result so the system does not erase the background.
        case WM_ERASEBKGND:
            result = 1;
            return true;
        case WM_PAINT:
            Paint();
            result = 0;
            return true;
        case WM_SIZE:
            // Minimizing keeps the layout and region; false lets the window's own handler see
            // WM_SIZE too.
            if (wParam != SIZE_MINIMIZED) {
                NeedUpdate();
                ApplyRoundCorner();
            }
            return false;
        case WM_MOUSEMOVE: {
            // Tracking is requested once per entry so WM_MOUSELEAVE arrives; it is armed again
            // after that leave.
            if (!m_bMouseTracking) {
                TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWndPaint, 0};
                m_bMouseTracking = TrackMouseEvent(&tme) != FALSE;
            }
            DispatchMouse(UIEVENT_MOUSEMOVE, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, wParam);
            return false;
        }
        case WM_MOUSELEAVE:
            m_bMouseTracking = false;
            if (m_pEventHover && !m_pEventClick) {
                TEventUI leave;
                leave.Type = UIEVENT_MOUSELEAVE;
                leave.pSender = m_pEventHover;
                CControlUI* hover = m_pEventHover;
                // The hover pointer is cleared before the event, so a handler asking for the hot
                // control sees null.
                m_pEventHover = nullptr;
                hover->DoEvent(leave);
            }
            return false;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            CControlUI* control = FindControl(pt);
            // A click ends keyboard focus display; the old focused control is repainted so its
            // ring disappears.
            if (m_bKeyboardFocus && m_pFocus) m_pFocus->Invalidate();
            m_bKeyboardFocus = false;
            SetFocus(control && control->IsFocusable() ? control : nullptr);
            // Disabled controls or empty space get no press, but the focus change above still
            // applies.
            if (!control || !control->IsEnabled()) return false;
            m_pEventClick = control;
            // Capture keeps delivering mouse messages while the button is held, even outside the
            // window, so WM_LBUTTONUP reaches the pressed control.
            SetCapture(m_hWndPaint);
            TEventUI event;
            event.Type = msg == WM_LBUTTONDOWN ? UIEVENT_BUTTONDOWN : UIEVENT_DBLCLICK;
            event.pSender = control;
            event.ptMouse = pt;
            event.wParam = wParam;
            event.dwTimestamp = GetTickCount();
            control->DoEvent(event);
            return false;
        }
        case WM_LBUTTONUP: {
            POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            CControlUI* control = m_pEventClick;
            // The press state and capture are cleared before the event, so the control handles
            // BUTTONUP with no press pending.
            m_pEventClick = nullptr;
            if (GetCapture() == m_hWndPaint) ReleaseCapture();
            if (!control) return false;
            TEventUI event;
            event.Type = UIEVENT_BUTTONUP;
            event.pSender = control;
            event.ptMouse = pt;
            event.wParam = wParam;
            event.dwTimestamp = GetTickCount();
            control->DoEvent(event);
            return false;
        }
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(lParam) != m_hWndPaint && m_pEventClick) {
                // Capture taken away (a menu, a dialog): end the press without a click.
                CControlUI* control = m_pEventClick;
                m_pEventClick = nullptr;
                TEventUI event;
                event.Type = UIEVENT_BUTTONUP;
                event.pSender = control;
                // The far-off point keeps the control from treating this release as one over
                // itself.
                event.ptMouse = POINT{-100000, -100000};
                control->DoEvent(event);
            }
            return false;
        case WM_MOUSEWHEEL: {
            POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // Wheel coordinates arrive in screen coordinates, unlike the other mouse messages
            // here.
            ScreenToClient(m_hWndPaint, &pt);
            CControlUI* control = FindControl(pt);
            if (!control) return false;
            TEventUI event;
            event.Type = UIEVENT_SCROLLWHEEL;
            event.pSender = control;
            event.ptMouse = pt;
            event.wParam = wParam;
            event.lParam = lParam;
            event.dwTimestamp = GetTickCount();
            control->DoEvent(event);
            result = 0;
            return true;
        }
        case WM_SETCURSOR: {
            // Only requests for this window's client area are handled; the rest go to default
            // processing.
            if (reinterpret_cast<HWND>(wParam) != m_hWndPaint || LOWORD(lParam) != HTCLIENT) return false;
            POINT pt{};
            GetCursorPos(&pt);
            ScreenToClient(m_hWndPaint, &pt);
            CControlUI* control = FindControl(pt);
            if (!control) return false;
            TEventUI event;
            event.Type = UIEVENT_SETCURSOR;
            event.pSender = control;
            event.ptMouse = pt;
            ::SetCursor(LoadCursorW(nullptr, IDC_ARROW));
            control->DoEvent(event);
            result = TRUE;
            return true;
        }
        case WM_KEYDOWN: {
            if (wParam == VK_TAB) {
                // GetKeyState is negative while Shift is down, so Shift+Tab moves backward.
                SetNextTabControl(GetKeyState(VK_SHIFT) >= 0);
                result = 0;
                return true;
            }
            if (!m_pFocus) return false;
            TEventUI event;
            event.Type = UIEVENT_KEYDOWN;
            event.pSender = m_pFocus;
            // chKey carries the virtual-key code here, not a character.
            event.chKey = static_cast<wchar_t>(wParam);
            event.wParam = wParam;
            event.lParam = lParam;
            event.dwTimestamp = GetTickCount();
            m_pFocus->DoEvent(event);
            return false;
        }
        case WM_CHAR: {
            if (!m_pFocus) return false;
            TEventUI event;
            event.Type = UIEVENT_CHAR;
            event.pSender = m_pFocus;
            event.chKey = static_cast<wchar_t>(wParam);
            event.dwTimestamp = GetTickCount();
            m_pFocus->DoEvent(event);
            return false;
        }
        case WM_COMMAND:
            // The non-zero lParam test keeps menu and accelerator commands, whose lParam is 0,
            // from matching a null native window. Commands from the edit are consumed; only
            // EN_CHANGE is forwarded.
            if (m_pEditing && reinterpret_cast<HWND>(lParam) == m_pEditing->GetNativeWindow() && lParam) {
                if (HIWORD(wParam) == EN_CHANGE) m_pEditing->OnNativeChange();
                result = 0;
                return true;
            }
            return false;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
            if (m_pEditing && reinterpret_cast<HWND>(lParam) == m_pEditing->GetNativeWindow() && lParam) {
                DWORD bk = m_pEditing->GetNativeBkColor();
                // ARGB is turned into a COLORREF and the alpha is dropped: 0xFF336699 becomes
                // RGB(0x33, 0x66, 0x99).
                COLORREF bkRef = RGB((bk >> 16) & 0xFF, (bk >> 8) & 0xFF, bk & 0xFF);
                // The brush is cached and recreated only when the colour changes; the brush handle
                // returned to the edit paints its background.
                if (!m_editBrush || m_dwEditBrushColor != bk) {
                    m_editBrush.reset(CreateSolidBrush(bkRef));
                    m_dwEditBrushColor = bk;
                }
                DWORD text = m_pEditing->GetEditTextColor();
                HDC dc = reinterpret_cast<HDC>(wParam);
                SetTextColor(dc, RGB((text >> 16) & 0xFF, (text >> 8) & 0xFF, text & 0xFF));
                SetBkColor(dc, bkRef);
                result = reinterpret_cast<LRESULT>(m_editBrush.get());
                return true;
            }
            return false;
        case WM_DESTROY:
            // Any edit still open is ended while the window and its children still exist.
            if (m_pEditing) m_pEditing->EndEdit();
            return false;
        default:
            return false;
    }
}
