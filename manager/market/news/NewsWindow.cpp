/*
 * Turns the text of a symbol box into headline requests and hands the replies and pushed headlines
 * to a list pane and a story pane. The window is built in dependent steps: saved sizes are read
 * before it exists, the panes and bars are made while it is created, then settings are loaded and
 * OnFrameReady sends the first request. Requests go through RequestHeadlines, which reads the box,
 * so callers put a symbol there first. In one-symbol mode m_symbol, the symbol last requested,
 * stops a repeat; in several-symbol mode m_symbolSet does. Settings live in one section per
 * window, while "News-0" holds what a new window starts from.
 */
#include "manager/market/news/NewsWindow.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "guilib/OrvStatusBar.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/frame/FrameShared.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
#include "manager/market/news/NewsSettingsDlg.h"
#include "manager/windows/MarketFrameParts.h"
#include "manager/windows/SymbolListDlg.h"
#include "msglib/marketdata/NewsMsgs.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/frames/CreateContext.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "utility/DateTimeText.h"

namespace {

constexpr UINT kTextNewsSeveralSymbols = 7820;
constexpr UINT kTextNewsAllSymbols = 7821;
constexpr UINT kTextNewsClearSymbols = 7822;
constexpr UINT kTextNewsClearCaption = 7823;
// The registration names this one object instead of the symbols shown, so a change of symbol needs
// no new registration.
constexpr const char* kNewsObjectName = "-NEWS-";
// The splitter row height that leaves the other pane no room.
constexpr int kNewsWholeHeight = 99999;
constexpr int kNewsMinimumHeight = 10;

}  // namespace

// --- The filter bar ------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CNewsFilterBar, CDialogBar)

BOOL CNewsFilterBar::Create(CWnd* parent, UINT templateId, UINT style, UINT barId) {
  if (!CDialogBar::Create(parent, templateId, style, barId)) return FALSE;
  // The combo box is made by the dialog template, so it can only be attached once the base class
  // has created the bar.
  m_symbol.SubclassDlgItem(kSymbolCombo, this);
  if (HasGlobal()) m_symbol.SetAutoComplete(StationSettings().General.SymAutoComplete);
  return TRUE;
}

CString CNewsFilterBar::GetSymbolText() const {
  CString text;
  // Without a combo window the text is empty, so callers need no check of their own.
  if (m_symbol.GetSafeHwnd()) m_symbol.GetWindowText(text);
  return text;
}

void CNewsFilterBar::SetSymbolText(const CString& text) {
  if (m_symbol.GetSafeHwnd()) m_symbol.SetWindowText(text);
}

// Key messages carry the handle of the window with the focus, which is usually the combo's inner
// edit field and not the combo itself, so child windows count as well.
bool CNewsFilterBar::IsSymbolWindow(HWND h) const {
  return h && m_symbol.GetSafeHwnd() &&
         (h == m_symbol.GetSafeHwnd() || ::IsChild(m_symbol.GetSafeHwnd(), h));
}

void CNewsFilterBar::ShowListButtons(bool several) {
  for (const UINT id : {kAddButton, kRemoveButton, kClearButton}) {
    if (CWnd* button = GetDlgItem(id)) button->ShowWindow(several ? SW_SHOW : SW_HIDE);
  }
}

// --- The frame -----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CNewsFrame, CBaseFrame)

BEGIN_MESSAGE_MAP(CNewsFrame, CBaseFrame)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_COMMAND(CNewsFilterBar::kClearButton, OnClearSymbols)
ON_COMMAND(CNewsFilterBar::kRemoveButton, OnRemoveSymbol)
ON_COMMAND(CNewsFilterBar::kAddButton, AddSymbol)
ON_COMMAND(CNewsFrame::kCmdToggleFilterBar, OnToggleFilterBar)
ON_UPDATE_COMMAND_UI(CNewsFrame::kCmdToggleFilterBar, OnUpdateToggleFilterBar)
ON_COMMAND(CNewsFrame::kCmdToggleMenu, OnToggleMenu)
ON_UPDATE_COMMAND_UI(CNewsFrame::kCmdToggleMenu, OnUpdateToggleMenu)
ON_COMMAND(CNewsFrame::kCmdMultiSymbol, OnToggleMultiSymbol)
ON_UPDATE_COMMAND_UI(CNewsFrame::kCmdMultiSymbol, OnUpdateMultiSymbol)
ON_COMMAND(CNewsFrame::kCmdToOrderWindow, OnToOrderWindow)
ON_COMMAND(CNewsFrame::kCmdSettings, OnSettings)
ON_COMMAND(CNewsFrame::kCmdSymbolList, OnSymbolList)
ON_UPDATE_COMMAND_UI(CNewsFrame::kCmdSymbolList, OnUpdateSymbolList)
END_MESSAGE_MAP()

CNewsFrame::CNewsFrame() : CBaseFrame(kKind) {
  // This name stays when there is no global state to give the window a number.
  CString section = "News-0";
  if (HasGlobal()) {
    CStationWindows& windows = StationWindows();
    section = InstanceSection("News", windows.GetInstanceNumber(kKind));
    // The symbol is only noted here, because the box that will show it does not exist yet;
    // OnFrameReady puts it there.
    if (const SWindowArgs* args = windows.GetOpeningArgs()) m_startSymbol = args->symbol;
    // The first window of a layout that holds none takes what the last closed window left.
    if (section == "News-1") {
      const CSettingsSection first(windows.GetLayoutFileName(), section);
      if (first.Entries().empty()) {
        const std::vector<SettingsEntry> defaults =
            CSettingsSection(windows.GetLayoutFileName(), "News-0").Entries();
        // Replacing happens only when "News-1" is empty and "News-0" is not, so a saved first
        // window is not overwritten.
        if (!defaults.empty()) first.Replace(defaults);
      }
    }
  }
  SetSection(section);
}

CNewsFrame::~CNewsFrame() = default;

// Runs before the window exists, which is why the pane sizes are read here: OnCreateClient needs
// them while the window is being created, before LoadSettings has run.
BOOL CNewsFrame::PreCreateWindow(CREATESTRUCT& cs) {
  cs.cx = 650;
  cs.cy = 400;
  if (HasGlobal()) {
    const CSettingsSection section = OwnSection();
    TakeSavedPlace(cs, section.File(), section.Name(), true);
    const SControlBars bars = ReadControlBars(section.File(), section.Name());
    m_showTitle = bars.title;
    m_showMenu = bars.menu;
    // The status bar of a window that never said otherwise stays hidden.
    m_showStatus = bars.status && (section.Has("ControlBars") || section.Has("ShowStatus"));
    int size[2] = {0, 0};
    // Both numbers must be there: a list that yields only one leaves m_listSize at its default of
    // 500 by 100.
    if (section.IntList("NewsSize", "500 100", size, 2) == 2) m_listSize = CSize(size[0], size[1]);
    if (section.IntList("ArticleSize", "500 200", size, 2) == 2) {
      m_storySize = CSize(size[0], size[1]);
    }
  }
  return CBaseFrame::PreCreateWindow(cs);
}

int CNewsFrame::OnCreate(LPCREATESTRUCT cs) {
  // The base class goes first because it builds the client area through OnCreateClient, which sets
  // the pane pointers that LoadSettings hands fonts to. Each -1 below makes the creation of the
  // window fail.
  if (CBaseFrame::OnCreate(cs) == -1) return -1;
  m_statusBar = MakeStretchedStatusBar(*this);
  if (!m_statusBar) return -1;
  // The bar stays in a local until it has been created, so m_filterBar is either null or a bar
  // with a window.
  auto bar = std::make_unique<CNewsFilterBar>();
  if (!bar->Create(this, CNewsFilterBar::kTemplate, CBRS_TOP, CNewsFilterBar::kBarId)) return -1;
  m_filterBar = std::move(bar);
  ApplyControlBars(*this, m_showTitle, m_showMenu, m_statusBar.get(), m_showStatus);
  // Has to follow the filter bar: EnterSymbol also fills the combo's list, and the buttons are
  // shown or hidden by the mode read here.
  LoadSettings();
  // OnCreateClient gave both rows their saved heights before the one-pane switch was known, so the
  // headline row is enlarged afterwards.
  if (!m_bothPanes) m_splitter.SetRowInfo(0, kNewsWholeHeight, kNewsMinimumHeight);
  RecalcLayout();
  return 0;
}

// Row 0 holds the headlines and row 1 the story. Both views must exist before the row heights are
// set, and a pane of an unexpected type makes the creation fail.
BOOL CNewsFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
  if (!m_splitter.CreateStatic(this, 2, 1) ||
      !m_splitter.CreateView(0, 0, RUNTIME_CLASS(CNewsHeadlineView), m_listSize, context) ||
      !m_splitter.CreateView(1, 0, RUNTIME_CLASS(CNewsArticleView), m_storySize, context)) {
    return FALSE;
  }
  m_splitter.SetRowInfo(0, m_listSize.cy, kNewsMinimumHeight);
  m_splitter.SetRowInfo(1, m_storySize.cy, kNewsMinimumHeight);
  // These pointers do not own the panes, which are child windows of the splitter.
  m_headlineView = dynamic_cast<CNewsHeadlineView*>(m_splitter.GetPane(0, 0));
  m_articleView = dynamic_cast<CNewsArticleView*>(m_splitter.GetPane(1, 0));
  m_splitter.RecalcLayout();
  return m_headlineView && m_articleView;
}

void CNewsFrame::LoadSettings() {
  if (!HasGlobal()) return;
  const CSettingsSection section = OwnSection();
  m_bothPanes = section.Switch("ShowBothPanes", true);
  m_services = ReadNewsServiceFilter(section);
  // A template section carries only what suits any window. Link group, tab stop, topmost state,
  // mode and symbols belong to one window and keep their defaults; WriteSettings makes the same
  // split.
  if (!section.IsTemplate()) {
    SetLinkGroup(section.Int("LinkGroup", 0));
    SetTabStop(section.Switch("Tabstop", false));
    SetTopmost(section.Switch("Topmost", false));
    ApplyTopmost();
    m_several = section.Switch("MultiSym", false);
    // The set is rebuilt through EnterSymbol, which drops empty and repeated entries: a stored
    // list of A, B, A gives the set A, B.
    m_symbolSet.clear();
    for (const CString& symbol : ParseNewsSymbolList(section.Text("SymbolList"))) {
      EnterSymbol(symbol);
    }
  }
  if (m_filterBar) m_filterBar->ShowListButtons(m_several);
  LoadFont(section, "News", m_headlineFont, m_headlineView);
  LoadFont(section, "Prev", m_articleFont, m_articleView);
}

void CNewsFrame::LoadFont(const CSettingsSection& section, const char* prefix,
                          std::unique_ptr<CFont>& font, CWnd* pane) {
  // The settings read and write a font against this window's device context, here and in
  // WriteSettings.
  LOGFONT lf{};
  CClientDC dc(this);
  // Without a font of its own a pane keeps the window font it was made with.
  if (!pane || !section.Font(lf, &dc, prefix)) return;
  UseFont(lf, font, pane);
}

void CNewsFrame::UseFont(const LOGFONT& lf, std::unique_ptr<CFont>& font, CWnd* pane) {
  auto made = std::make_unique<CFont>();
  // When the font cannot be made, the pane and the font it shows now are both left as they were.
  if (!pane || !made->CreateFontIndirect(&lf)) return;
  pane->SetFont(made.get(), TRUE);
  font = std::move(made);
}

// Writes everything under the given section name, which need not be the window's current section.
// Symbols and other values of a single window are left out for a template.
void CNewsFrame::WriteSettings(const CString& name) {
  if (!HasGlobal()) return;
  const CSettingsSection section(StationWindows().GetLayoutFileName(), name);
  CString bars;
  // The places are title, menu, an unused third that is written as 0, and status bar: a window
  // with title and menu but no status bar stores "1,1,0,0".
  bars.Format("%d,%d,%d,%d", (GetStyle() & WS_CAPTION) ? 1 : 0, GetMenu() ? 1 : 0, 0,
              m_statusBar && m_statusBar->IsWindowVisible() ? 1 : 0);
  section.SetText("ControlBars", bars);
  section.SetSwitch("ShowSymbol", m_filterBar && m_filterBar->IsWindowVisible());
  section.SetSwitch("ShowBothPanes", m_bothPanes);
  WriteNewsServiceFilter(section, m_services);
  if (!section.IsTemplate()) {
    section.SetInt("LinkGroup", GetLinkGroup());
    section.SetSwitch("Tabstop", IsTabStop());
    section.SetSwitch("Topmost", IsTopmost());
    section.SetSwitch("MultiSym", m_several);
    section.SetText("SymbolList", NewsSymbolListText(m_symbolSet));
  }
  // The place and the panes' sizes are also where the next new window starts.
  if (!IsIconic() && !IsZoomed()) {
    WriteWindowPos(*this, section.File(), name, "News-0");
    for (const char* target : {name.GetString(), "News-0"}) {
      WritePaneSize(m_headlineView, section.File(), target, "NewsSize");
      WritePaneSize(m_articleView, section.File(), target, "ArticleSize");
    }
  }
  if (!section.IsTemplate()) {
    // The placeholder for "nothing requested" must not be stored, since OnFrameReady would put it
    // in the box as a symbol.
    section.SetText("Symbol", m_symbol == kNothingRequested ? CString() : m_symbol);
  }
  // Saves a font only when the window holds one of its own. A pane still using the window font
  // writes nothing, so it goes on following that font next time.
  const auto saveFont = [&](const std::unique_ptr<CFont>& font, const char* prefix) {
    LOGFONT lf{};
    if (!font || !font->GetSafeHandle() || !font->GetLogFont(&lf)) return;
    CClientDC dc(this);
    section.SetFont(lf, &dc, prefix);
  };
  saveFont(m_headlineFont, "News");
  saveFont(m_articleFont, "Prev");
  if (m_headlineView) m_headlineView->SaveSettings(name);
  if (m_articleView) m_articleView->SaveSettings(name);
  // "ControlBars" says it all now.
  for (const char* key : {"ShowTitle", "ShowMenu", "ShowTool", "ShowStatus"}) section.Remove(key);
}

void CNewsFrame::SaveSettings() { WriteSettings(GetSection()); }

void CNewsFrame::SaveInstance(int number) {
  // The section is renamed first, so this write and later saves go to the numbered section.
  SetInstanceSection("News", number);
  WriteSettings(GetSection());
}

void CNewsFrame::OnClose() {
  // The window closed by hand leaves its settings to the next new one.
  if (!IsSavingInProgress() && WillSaveOnClose()) SetSection("News-0");
  CBaseFrame::OnClose();
}

// Runs once panes, bars and settings are in place. The value left in m_symbol decides whether
// RefreshView really sends a request.
void CNewsFrame::OnFrameReady() {
  if (m_filterBar && HasGlobal()) {
    m_filterBar->ShowListButtons(m_several);
    const CSettingsSection section = OwnSection();
    if (section.IsTemplate() || !m_startSymbol.IsEmpty()) {
      // A new window asks for the symbol it was opened with; none leaves every symbol's news
      // to be asked for when the trader says so.
      m_filterBar->SetSymbolText(m_startSymbol);
      // With no start symbol, m_symbol equals the empty box and RequestHeadlines returns at once.
      // With the start symbol "XYZ" it holds "***", which differs from the box, so the request
      // goes out.
      m_symbol = m_startSymbol.IsEmpty() ? CString() : CString(kNothingRequested);
    } else if (!m_several) {
      // m_symbol still has its initial "***" here, so even an empty saved symbol is requested,
      // meaning the news of every symbol.
      m_filterBar->SetSymbolText(section.Text("Symbol"));
    }
    m_filterBar->SymbolBox().SetFocus();
  }
  RefreshView();
  SetWindowTitle(CString());
}

void CNewsFrame::RefreshView() {
  // Registering comes before the request, so headlines pushed while the reply is on its way are
  // not missed.
  RegisterNews(true);
  if (m_several) {
    RequestAllSymbols();
  } else {
    // In one-symbol mode this sends nothing if the box still holds m_symbol; callers that want a
    // reload first set m_symbol to kNothingRequested.
    RequestHeadlines(false, true, false);
  }
}

void CNewsFrame::RegisterNews(bool registering) {
  if (!HasGlobal()) return;
  CRegisterMsg reg;
  reg.Registering = registering;
  reg.AddObject(kNewsObjectName, false);
  reg.AddMsgType(MsgTypes::NewsHeadlineMsg);
  StationHub().SendRegistration(&reg, this);
}

void CNewsFrame::EmptyHeadlines() {
  if (m_headlineView) m_headlineView->Clear();
}

// The set and the combo's list are checked separately, because the list can already hold a symbol
// that is not in the set.
void CNewsFrame::EnterSymbol(const CString& symbol) {
  if (symbol.IsEmpty() ||
      std::find(m_symbolSet.begin(), m_symbolSet.end(), symbol) != m_symbolSet.end()) {
    return;
  }
  m_symbolSet.push_back(symbol);
  if (m_filterBar && m_filterBar->SymbolBox().FindStringExact(-1, symbol) < 0) {
    m_filterBar->SymbolBox().AddString(symbol);
  }
}

// The force flag matters only in several-symbol mode, and the broadcast flag only in one-symbol
// mode.
void CNewsFrame::RequestHeadlines(bool fromList, bool broadcast, bool force) {
  if (!m_filterBar || !HasGlobal()) return;
  CSymbolCombo& box = m_filterBar->SymbolBox();
  CString symbol;
  if (fromList && box.GetCurSel() >= 0) {
    box.GetLBText(box.GetCurSel(), symbol);
  } else {
    symbol = m_filterBar->GetSymbolText();
  }
  if (m_several) {
    // A symbol in the set already has its headlines in the list, and asking again would append
    // them a second time. RequestAllSymbols forces its way past this after a reload.
    if (!force && std::find(m_symbolSet.begin(), m_symbolSet.end(), symbol) != m_symbolSet.end()) {
      return;
    }
    EnterSymbol(symbol);
  } else {
    if (symbol == m_symbol) return;
    // Replies are appended to the list, so the old symbol's rows must go first. In several-symbol
    // mode they stay, and each reply adds to them.
    EmptyHeadlines();
  }
  auto request = MakeNewsHeadlineRequest(symbol, GetCurrentDateText());
  StationSession().SendToQuoteServer(*request, request->Object, this, true);
  // Set before the title and the snapshot reply need it. In several-symbol mode it merely holds
  // the symbol asked for last.
  m_symbol = symbol;
  if (!m_several) {
    if (broadcast && GetLinkGroup() > 0) {
      StationHub().BroadcastLinkSymbol(symbol, CString(), GetLinkGroup(), nullptr, this, false, 0.0,
                                       0);
    }
    if (!symbol.IsEmpty()) {
      // One snapshot for the company name in the title.
      CQuoteRqstMsg quote;
      quote.AddSym(symbol.GetString(), "*");
      quote.Level = 1;
      quote.Registering = true;
      quote.SnapQuote = true;
      quote.FundamentalData = 1;
      if (StationSettings().General.UseClosePrice) quote.SpecialInst = 1;
      // Cleared before the new snapshot is asked for, so the title cannot pair the new symbol with
      // the previous company.
      m_companyName.Empty();
      StationHub().SendQuoteRequest(quote, this, true, true);
    }
  }
  SetWindowTitle(CString());
}

void CNewsFrame::RequestAllSymbols() {
  if (!m_filterBar) return;
  // Works on a copy, as RequestHeadlines calls EnterSymbol, which can change m_symbolSet. An empty
  // set sends nothing.
  const std::vector<CString> symbols = m_symbolSet;
  for (const CString& symbol : symbols) {
    // RequestHeadlines takes its symbol from the box, so the box ends up showing the last symbol
    // of the set.
    m_filterBar->SetSymbolText(symbol);
    RequestHeadlines(false, false, true);
  }
}

void CNewsFrame::AddSymbol() {
  // An empty box is refused here, since an empty symbol stands for every symbol and would flood a
  // chosen set.
  if (m_several && m_filterBar && !m_filterBar->GetSymbolText().IsEmpty()) {
    RequestHeadlines(false, true, false);
  }
}

void CNewsFrame::RemoveSymbol(const CString& given) {
  if (!m_several || !m_filterBar) return;
  // The text is read before the list entry is deleted and the selection dropped, because both can
  // empty the box.
  const CString symbol = given.IsEmpty() ? m_filterBar->GetSymbolText() : given;
  CSymbolCombo& box = m_filterBar->SymbolBox();
  const int entry = box.FindStringExact(-1, symbol);
  if (entry >= 0) box.DeleteString(entry);
  box.SetCurSel(-1);
  if (symbol.IsEmpty()) return;
  m_symbolSet.erase(std::remove(m_symbolSet.begin(), m_symbolSet.end(), symbol), m_symbolSet.end());
  if (m_headlineView) m_headlineView->RemoveSymbolRows(symbol);
}

// Without clearBox the drop-down list keeps its entries, although the set and the rows are gone.
void CNewsFrame::ClearSymbols(bool clearBox) {
  m_symbolSet.clear();
  EmptyHeadlines();
  if (clearBox && m_filterBar) m_filterBar->SymbolBox().ResetContent();
}

void CNewsFrame::OnClearSymbols() {
  if (XMessageBox(GetSafeHwnd(), LoadResText(kTextNewsClearSymbols),
                  LoadResText(kTextNewsClearCaption), MB_YESNO | MB_ICONQUESTION,
                  nullptr) == IDYES) {
    ClearSymbols(true);
  }
}

void CNewsFrame::SetSeveralSymbols(bool several) {
  if (several == m_several) return;
  m_several = several;
  if (several) {
    // The symbol on display becomes the first member of the new set, so switching modes does not
    // lose it. The placeholder counts as no symbol.
    const CString shown = m_symbol == kNothingRequested ? CString() : m_symbol;
    m_symbol.Empty();
    // The list is emptied before EnterSymbol adds the shown symbol, which makes that symbol entry
    // 0, the one selected below.
    if (m_filterBar) m_filterBar->SymbolBox().ResetContent();
    ClearSymbols(false);
    if (!shown.IsEmpty()) {
      EnterSymbol(shown);
      if (m_filterBar) m_filterBar->SymbolBox().SetCurSel(0);
    }
  } else {
    ClearSymbols(false);
    // Leaving the mode empties the box, so the RefreshView below asks for the news of every
    // symbol.
    if (m_filterBar) m_filterBar->SetSymbolText(CString());
  }
  if (m_filterBar) m_filterBar->ShowListButtons(m_several);
  // Everything is asked for again in the new mode.
  m_symbol = kNothingRequested;
  EmptyHeadlines();
  RefreshView();
  SetWindowTitle(CString());
}

void CNewsFrame::OnSettings() {
  if (!m_headlineView || !m_articleView) return;
  // The dialog gets a filled copy of the current state, and nothing in the window changes unless
  // it ends with IDOK.
  SNewsSettings settings;
  settings.bothPanes = m_bothPanes;
  settings.several = m_several;
  settings.services = m_services;
  settings.colours = {m_headlineView->BackColour(), m_headlineView->TextColour(),
                      m_headlineView->HotColour(), m_articleView->BackColour(),
                      m_articleView->TextColour()};
  settings.columnTitles = m_headlineView->ColumnTitles();
  settings.columnsShown = m_headlineView->ShownColumns();
  const auto shownFont = [](CWnd* pane, LOGFONT& lf) {
    if (CFont* font = pane->GetFont()) font->GetLogFont(&lf);
  };
  shownFont(m_headlineView, settings.fonts[SNewsSettings::kHeadlineFont]);
  shownFont(m_articleView, settings.fonts[SNewsSettings::kStoryFont]);
  CNewsSettingsDlg dialog(settings, this);
  const INT_PTR result = HasGlobal() ? StationWindows().DoModal(&dialog, true) : dialog.DoModal();
  if (result != IDOK) return;
  const SNewsSettings& edited = dialog.GetSettings();
  m_services = edited.services;
  m_headlineView->SetColours(edited.colours[SNewsSettings::kListBack],
                             edited.colours[SNewsSettings::kListText],
                             edited.colours[SNewsSettings::kHotBack]);
  m_articleView->SetColours(edited.colours[SNewsSettings::kStoryBack],
                            edited.colours[SNewsSettings::kStoryText]);
  m_headlineView->ShowColumns(edited.columnsShown);
  // From here on both panes have fonts of their own, even if the trader left them alone, and
  // SaveSettings stores them.
  UseFont(edited.fonts[SNewsSettings::kHeadlineFont], m_headlineFont, m_headlineView);
  UseFont(edited.fonts[SNewsSettings::kStoryFont], m_articleFont, m_articleView);
  if (edited.bothPanes != m_bothPanes) ShowBothPanes(edited.bothPanes);
  // Every headline is asked for again under the new filter, even when nothing changed.
  if (edited.several != m_several) {
    // SetSeveralSymbols empties the list and asks again by itself, so only the other branch has to
    // do so.
    SetSeveralSymbols(edited.several);
  } else {
    m_symbol = kNothingRequested;
    EmptyHeadlines();
    RefreshView();
  }
  if (m_filterBar) m_filterBar->ShowListButtons(m_several);
  SaveSettings();
}

void CNewsFrame::TakeDroppedSymbol(const CString& symbol) {
  if (!m_filterBar || symbol.IsEmpty()) return;
  m_filterBar->SetSymbolText(symbol);
  if (m_several) {
    AddSymbol();
  } else {
    RequestHeadlines(false, true, false);
  }
}

void CNewsFrame::OnSymbolList() {
  if (!m_several || !m_filterBar) return;
  // The copy is the state to compare with, because the removals below change m_symbolSet.
  const std::vector<CString> before = m_symbolSet;
  CSymbolListDlg dialog(kSymbolListTemplate, SIZE_MAX, kTextNewsSeveralSymbols, this);
  dialog.SetSymbols(before);
  const std::intptr_t result =
      HasGlobal() ? StationWindows().DoModal(&dialog, true) : dialog.DoModal();
  if (result != IDOK) return;
  // An empty result clears everything in one step, including the drop-down list.
  if (dialog.GetSymbols().empty()) {
    ClearSymbols(true);
    return;
  }
  // Only differences are acted on: going from A, B to B, C removes the rows of A, requests C and
  // leaves B untouched.
  const SSymbolListChange change = SymbolListChange(before, dialog.GetSymbols());
  for (const CString& symbol : change.removed) RemoveSymbol(symbol);
  for (const CString& symbol : change.added) {
    m_filterBar->SetSymbolText(symbol);
    AddSymbol();
  }
}

void CNewsFrame::OnUpdateSymbolList(CCmdUI* cmd) { cmd->Enable(m_several ? TRUE : FALSE); }

void CNewsFrame::ShowBothPanes(bool both) {
  m_bothPanes = both;
  if (both) {
    // A pane with no room gets some; otherwise the rows stay as they are.
    CRect list;
    CRect story;
    m_headlineView->GetWindowRect(&list);
    m_articleView->GetWindowRect(&story);
    // Coming from the one-pane layout, one pane has no height; 100 for the headlines leaves the
    // rest to the story.
    if (list.Height() <= 0 || story.Height() <= 0) {
      m_splitter.SetRowInfo(0, 100, kNewsMinimumHeight);
    }
  } else {
    m_splitter.SetRowInfo(0, kNewsWholeHeight, kNewsMinimumHeight);
  }
  m_splitter.RecalcLayout();
}

void CNewsFrame::ShowStoryPane() {
  if (m_bothPanes) return;
  // A height of 0 gives the headline row's room to the story, the reverse of kNewsWholeHeight in
  // ShowHeadlinePane.
  m_splitter.SetRowInfo(0, 0, kNewsMinimumHeight);
  m_splitter.RecalcLayout();
  if (m_articleView) m_articleView->SetFocus();
}

void CNewsFrame::ShowHeadlinePane() {
  if (m_bothPanes) return;
  m_splitter.SetRowInfo(0, kNewsWholeHeight, kNewsMinimumHeight);
  m_splitter.RecalcLayout();
  if (m_headlineView) m_headlineView->SetFocus();
}

// The mode outranks the given text: several symbols and all symbols have fixed titles. Otherwise
// the text is used, and an empty one falls back to the symbol, so "XYZ" with no text is titled
// "XYZ".
void CNewsFrame::SetWindowTitle(const CString& text) {
  CString title = text;
  if (m_several) {
    title = LoadResText(kTextNewsSeveralSymbols);
  } else if (m_symbol.IsEmpty()) {
    title = LoadResText(kTextNewsAllSymbols);
  } else if (title.IsEmpty() && m_symbol != kNothingRequested) {
    title = m_symbol;
  }
  CBaseFrame::SetWindowTitle(title);
}

void CNewsFrame::ShowCompanyTitle() {
  if (m_several || m_symbol.IsEmpty() || m_symbol == kNothingRequested) return;
  const bool symbolFirst = HasGlobal() && StationSettings().General.SymOnLeft;
  // For symbol XYZ and name Xyz Inc this gives "[XYZ] Xyz Inc" or "Xyz Inc [XYZ]". Without a name
  // an empty text is passed on, which SetWindowTitle replaces with the symbol.
  const CString title =
      symbolFirst ? "[" + m_symbol + "] " + m_companyName : m_companyName + " [" + m_symbol + "]";
  SetWindowTitle(m_companyName.IsEmpty() ? CString() : title);
}

void CNewsFrame::OnUpdateMsg(CBaseMsg* msg, void*) {
  if (!msg || msg->MsgType != MsgTypes::NewsHeadlineMsg || !m_headlineView) return;
  if (const auto* headline = dynamic_cast<const CNewsHeadlineMsg*>(msg)) {
    m_headlineView->OnHeadlineMsg(*headline);
  }
}

void CNewsFrame::OnReplyMsg(CBaseMsg* msg) {
  if (!msg) return;
  if (msg->MsgType == MsgTypes::NewsStoryRplyMsg) {
    const auto* story = dynamic_cast<const CNewsStoryRplyMsg*>(msg);
    if (story && m_articleView) {
      m_articleView->ShowStory(*story);
      // Does nothing while both panes are shown; in the one-pane layout the story takes the place
      // of the headlines.
      ShowStoryPane();
    }
    return;
  }
  if (msg->MsgType == MsgTypes::NewsHeadlineRplyMsg) {
    const auto* reply = dynamic_cast<const CNewsHeadlineRplyMsg*>(msg);
    if (!reply) return;
    if (m_headlineView) m_headlineView->OnHeadlineReply(*reply);
    // A symbol enters the box's history only when a headline reply has arrived, not when it is
    // typed.
    if (m_filterBar) m_filterBar->SymbolBox().AddStringToHistory();
    // The story on show belonged to the previous symbol. In several-symbol mode a reply only adds
    // rows, so the open story stays.
    if (!m_several && m_articleView) m_articleView->SetText(CString());
    if (m_symbol.IsEmpty()) SetWindowTitle(CString());
  }
}

void CNewsFrame::OnQuoteReply(CQuoteRplyMsg* reply) {
  // m_symbol goes along so that the reply can be matched with the symbol on display.
  if (TakeSnapshotCompanyName(reply, m_symbol, *this, m_companyName)) ShowCompanyTitle();
}

void CNewsFrame::OnLinkSymbol(const CString& symbol, const CString& second, int group, bool, double,
                              int) {
  if (group != GetLinkGroup() || !m_filterBar || !HasGlobal()) return;
  // A first text containing ".O" is not used for the news; the second text of the link takes its
  // place.
  const CString linked = symbol.Find(".O") >= 0 ? second : symbol;
  CString root;
  CString shareClass;
  // Only the root goes into the box, so the share class plays no part in the request.
  StationSymbols().SplitShareClass(linked, root, shareClass);
  m_filterBar->SetSymbolText(root);
  if (m_several) {
    AddSymbol();
  } else {
    // Not broadcast again: the symbol came from the link group, and sending it back would set the
    // linked windows answering each other.
    RequestHeadlines(false, false, false);
  }
}

BOOL CNewsFrame::OnCmdMsg(UINT id, int code, void* extra, CmdHandlerInfo* handlerInfo) {
  // The panes take their commands wherever the focus is.
  if (m_headlineView && m_headlineView->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  if (m_articleView && m_articleView->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  return CBaseFrame::OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL CNewsFrame::PreTranslateMessage(MSG* msg) {
  if (ActivateWindowByKey(*this, msg)) return TRUE;
  if (msg && msg->message == WM_KEYDOWN && m_filterBar && m_filterBar->IsSymbolWindow(msg->hwnd)) {
    // Bit 30 of lParam is set when the key was already down, so holding Enter loads the symbol
    // once and the repeats go to the base class.
    const bool repeat = (msg->lParam & (1 << 30)) != 0;
    if (msg->wParam == VK_RETURN && !repeat) {
      // The drop-down list is closed first so that it does not stay open over the headlines.
      m_filterBar->SymbolBox().ShowDropDown(FALSE);
      if (m_several) {
        AddSymbol();
      } else {
        RequestHeadlines(false, true, false);
      }
      return TRUE;
    }
    // Ctrl+Tab is left to the base class. Plain Tab goes to the headlines and Shift+Tab to the
    // story.
    if (msg->wParam == VK_TAB && (::GetKeyState(VK_CONTROL) & 0x8000) == 0) {
      // Leaving the box loads what was typed.
      if (!m_several) RequestHeadlines(false, true, false);
      CWnd* next = (::GetKeyState(VK_SHIFT) & 0x8000) != 0 ? static_cast<CWnd*>(m_articleView)
                                                           : static_cast<CWnd*>(m_headlineView);
      if (next) next->SetFocus();
      return TRUE;
    }
  }
  return CBaseFrame::PreTranslateMessage(msg);
}

void CNewsFrame::OnToggleFilterBar() {
  if (!m_filterBar) return;
  // The bar is only hidden, not destroyed, so the symbol text that the requests read stays
  // available.
  ShowControlBar(m_filterBar.get(), !m_filterBar->IsWindowVisible(), FALSE);
  RecalcLayout();
}

void CNewsFrame::OnUpdateToggleFilterBar(CCmdUI* cmd) {
  cmd->SetCheck(m_filterBar && m_filterBar->IsWindowVisible() ? 1 : 0);
}

void CNewsFrame::OnToggleMenu() { ToggleMenuBar(kTemplate); }

void CNewsFrame::OnUpdateToggleMenu(CCmdUI* cmd) { cmd->SetCheck(GetMenu() ? 1 : 0); }

void CNewsFrame::OnUpdateMultiSymbol(CCmdUI* cmd) { cmd->SetCheck(m_several ? 1 : 0); }

void CNewsFrame::OnToOrderWindow() {
  if (HasGlobal() && m_filterBar) {
    // Sends what the box holds now, which can differ from m_symbol when a symbol was typed but not
    // yet loaded.
    StationHub().SendToOrderWindow(nullptr, this, m_filterBar->GetSymbolText());
  }
}
