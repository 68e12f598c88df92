// The news service window's frame: its filter, settings, timer, fetches and store.

#include <algorithm>
#include <utility>

#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
#include "manager/market/feeds/FeedXml.h"
#include "manager/market/feeds/SeekingAlphaWindow.h"
#include "manager/windows/MarketFrameParts.h"
#include "manager/windows/SymbolListDlg.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "platform/loop/MsgLoop.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/MessageBox.h"

namespace {

// Runs the news window: it keeps the symbol filter, fetches the channels in the station cache and
// merges the answers into them. The filter is either one symbol from the box or a set of symbols,
// chosen by the multi-symbol setting, and ApplyFilter is where a changed symbol reaches the title,
// the list, the link group and the quote request. On start the settings are read first, then the
// filter is applied, then either the store is loaded or a refresh begins. The channel map and the
// fetch counter are shared through the cache, while the filter and settings belong to each window.
constexpr int kNewsServiceWidth = 650;
constexpr int kNewsServiceHeight = 400;
constexpr UINT kTextNewsServiceSeveral = 9032;
constexpr UINT kTextNewsServiceAll = 9033;
constexpr UINT kTextNewsServiceClear = 9034;
constexpr UINT kTextNewsServiceClearCaption = 9035;
constexpr UINT kTextNewsServiceSymbolsCaption = 9037;
constexpr UINT kTextNewsServiceNotFetched = 9042;

}  // namespace

// Reads the form WriteSettings produces, where a comma follows every symbol. Only text closed by a
// comma counts, and an empty entry ends the reading: "AA,BB," gives AA and BB, "AA,BB" gives AA
// alone, and "AA,,BB," stops after AA.
std::vector<CString> ParseNewsServiceSymbolList(const CString& text) {
  std::vector<CString> symbols;
  int start = 0;
  for (int comma = text.Find(',', start); comma >= 0; comma = text.Find(',', start)) {
    if (comma == start) break;
    symbols.push_back(text.Mid(start, comma - start));
    start = comma + 1;
  }
  return symbols;
}

// The one test for whether an item gets a row. A deleted item fails in both modes. An empty
// filter, be it no entered symbol or an empty set, lets the rest through; otherwise one exact
// match among the item's symbols is enough, so an item tagged AA and BB passes for a set holding
// only BB.
bool NewsServiceItemShown(const CRssFeedItem& item, bool multiSymbol, const CString& entered,
                          const std::set<CString>& set) {
  if (item.deleted) return false;
  if (!multiSymbol) {
    return entered.IsEmpty() ||
           std::find(item.symbols.begin(), item.symbols.end(), entered) != item.symbols.end();
  }
  if (set.empty()) return true;
  return std::any_of(item.symbols.begin(), item.symbols.end(),
                     [&](const CString& symbol) { return set.contains(symbol); });
}

// The counter makes the address differ from one fetch to the next while the part before the
// question mark stays the same. Link "feed" with counter 7 becomes "feed?notused=7", and
// NewsServiceChannelKey cuts it back to "feed".
CString NewsServiceFetchAddress(const CString& link, std::int32_t counter) {
  CString address;
  address.Format("%s?notused=%d", link.GetString(), counter);
  return address;
}

// Undoes NewsServiceFetchAddress so that a fetched channel can be found in the map, whose keys
// carry no counter. An address without a question mark is returned unchanged.
CString NewsServiceChannelKey(const CString& address) {
  const int query = address.Find('?');
  return query < 0 ? address : address.Left(query);
}

IMPLEMENT_DYNCREATE(CSeekingAlphaFrame, CFeedFrame)

BEGIN_MESSAGE_MAP(CSeekingAlphaFrame, CFeedFrame)
ON_WM_CREATE()
ON_COMMAND(CSeekingAlphaFrame::kCmdRefresh, OnRefresh)
ON_COMMAND(CSeekingAlphaFrame::kCmdSettings, OnSettings)
ON_COMMAND(CSeekingAlphaFrame::kCmdOpen, OnListCommand)
ON_COMMAND(CSeekingAlphaFrame::kCmdMarkRead, OnListCommand)
ON_COMMAND(CSeekingAlphaFrame::kCmdMarkUnread, OnListCommand)
ON_COMMAND(CSeekingAlphaFrame::kCmdDelete, OnListCommand)
ON_COMMAND(CSeekingAlphaFrame::kCmdToggleFilterBar, OnToggleFilterBar)
ON_UPDATE_COMMAND_UI(CSeekingAlphaFrame::kCmdToggleFilterBar, OnUpdateToggleFilterBar)
ON_COMMAND(CSeekingAlphaFrame::kCmdSymbolList, OnSymbolList)
ON_UPDATE_COMMAND_UI(CSeekingAlphaFrame::kCmdSymbolList, OnUpdateSymbolList)
ON_COMMAND(CNewsFilterBar::kAddButton, OnAddSymbol)
ON_COMMAND(CNewsFilterBar::kRemoveButton, OnRemoveSymbol)
ON_COMMAND(CNewsFilterBar::kClearButton, OnClearSymbols)
ON_COMMAND(CSeekingAlphaFrame::kCmdToOrderWindow, OnToOrderWindow)
END_MESSAGE_MAP()

CSeekingAlphaFrame::CSeekingAlphaFrame()
    : CFeedFrame(kKind, "SeekingAlpha", kTemplate, CSize(kNewsServiceWidth, kNewsServiceHeight),
                 FeedFamily::NewsService) {}

CSeekingAlphaFrame::~CSeekingAlphaFrame() = default;

CFeedListView* CSeekingAlphaFrame::FeedList() const { return m_listView; }

CRssChannelMap& CSeekingAlphaFrame::Channels() { return StationCache().NewsChannelMap; }

// Gives the text now in the box, which can differ from m_appliedSymbol until ApplyFilter runs.
// Without a filter bar it is empty, which the single-symbol filter takes as no restriction.
CString CSeekingAlphaFrame::EnteredSymbol() const {
  return m_filterBar ? m_filterBar->GetSymbolText() : CString();
}

// Returning -1 makes the window's creation fail. The bar is handed to m_filterBar only once its
// own window exists, so a non-null m_filterBar means a bar that was created.
int CSeekingAlphaFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CFeedFrame::OnCreate(cs) == -1) return -1;
  auto bar = std::make_unique<CNewsFilterBar>();
  if (!bar->Create(this, CNewsFilterBar::kTemplate, CBRS_TOP, CNewsFilterBar::kBarId)) return -1;
  m_filterBar = std::move(bar);
  RecalcLayout();
  return 0;
}

// Fills the filter, the settings and the controls but does not apply the filter; OnFrameReady does
// that afterwards. The list and the bar are each checked, since either may be absent.
void CSeekingAlphaFrame::ReadSettings(const CSettingsSection& section) {
  // A template describes a look to reuse, so the link group, tab stop and topmost state of a
  // particular window are not taken from it.
  if (!section.IsTemplate()) {
    SetLinkGroup(section.Int("LinkGroup", 0));
    SetTabStop(section.Switch("Tabstop", false));
    SetTopmost(section.Switch("Topmost", false));
    ApplyTopmost();
  }
  SNewsServiceSettings& s = m_settings;
  // Only the low byte decides: 1 turns the mode on, while 256 leaves it off.
  s.multiSymbol = (section.Int("MultiSym", 0) & 0xff) != 0;
  m_symbolSet.clear();
  for (const CString& symbol : ParseNewsServiceSymbolList(section.Text("SymbolList"))) {
    AddToSymbolSet(symbol);
    if (m_filterBar) m_filterBar->SymbolBox().AddString(symbol);
  }
  s.unreadStyle = section.Int("UnreadFont", 0);
  s.refreshChoice = section.Int("Refresh", 0);
  s.cacheLimit = section.Int("CacheLimit", 5);
  // A limit outside 0 to 14 days falls back to 5 rather than to the nearest end, so 20 becomes 5,
  // not 14. The settings dialog accepts the same range.
  if (s.cacheLimit < 0 || s.cacheLimit > 14) s.cacheLimit = 5;
  s.itemBg = section.Colour("ItemBg", "255 255 255");
  s.itemText = section.Colour("ItemText", "0 0 0");
  if (m_listView) {
    // The default font must be taken before ApplyFont changes the list; read later, it would be
    // the saved font, and the dialog's defaults would have nothing to go back to.
    s.defaultFont = FontOfWindow(*m_listView);
    s.itemsFont = ReadFeedFont(section, *m_listView, "Items", s.defaultFont);
    m_listView->ApplyFont(s.itemsFont);
  }
  if (m_filterBar) {
    m_filterBar->ShowListButtons(s.multiSymbol);
    // In multi-symbol mode the box keeps the entries added above and no symbol is preset, because
    // the filter there is the set.
    if (!s.multiSymbol) m_filterBar->SetSymbolText(section.Text("Symbol"));
    if (!section.Switch("ShowSymbol", true)) ShowControlBar(m_filterBar.get(), FALSE, FALSE);
  }
}

void CSeekingAlphaFrame::WriteSettings(const CSettingsSection& section) {
  if (m_listView) {
    m_listView->SaveColumns(section);
    WriteFeedFont(section, *m_listView, "Items", m_settings.itemsFont);
  }
  WritePlace(section);
  section.SetText("ControlBars", ControlBarsText());
  section.SetInt("ShowSymbol", m_filterBar && m_filterBar->IsWindowVisible() ? 1 : 0);
  // The applied symbol is saved, not whatever is half typed in the box.
  section.SetText("Symbol", m_appliedSymbol);
  const SNewsServiceSettings& s = m_settings;
  section.SetInt("Refresh", s.refreshChoice);
  section.SetInt("CacheLimit", s.cacheLimit);
  section.SetInt("UnreadFont", s.unreadStyle);
  section.SetInt("LinkGroup", GetLinkGroup());
  section.SetInt("Tabstop", IsTabStop() ? 1 : 0);
  section.SetInt("Topmost", IsTopmost() ? 1 : 0);
  section.SetInt("MultiSym", s.multiSymbol ? 1 : 0);
  CString list;
  for (const CString& symbol : m_symbolSet) {
    // The comma after the last symbol is needed: ParseNewsServiceSymbolList drops text that no
    // comma closes.
    if (!symbol.IsEmpty()) list += symbol + ",";
  }
  section.SetText("SymbolList", list);
}

// The settings come first because the timer, the colours and the filter below all use them. The
// filter is applied without broadcasting, so opening a window does not change the symbol of the
// others in its link group.
void CSeekingAlphaFrame::OnFrameReady() {
  CFeedFrame::OnFrameReady();
  if (HasGlobal()) ReadSettings(OwnSection());
  StartRefreshTimer(m_settings.refreshChoice);
  if (m_listView) m_listView->ShowColours();
  if (m_filterBar) m_filterBar->SymbolBox().SetFocus();
  ApplyFilter(false);
  // The channel is shown and fetched once the store is read.
  if (HasGlobal() && Channels().empty()) {
    // An empty map means that no window has filled the cache yet. TakeStore ends with RefreshAll,
    // so this branch fetches too, only later.
    LoadStoreLater();
  } else {
    RefreshAll();
  }
}

// Only the first channel of the store is used, and one already in the cache under the same link is
// kept, because list rows may point at its items. The refresh runs even when the store held
// nothing.
void CSeekingAlphaFrame::TakeStore(SFeedStoreLoad& load) {
  if (!HasGlobal()) return;
  if (!load.channels.empty()) {
    std::unique_ptr<CRssChannel>& channel = load.channels.front();
    // The key is copied out because the channel pointer is empty after the move.
    const CString key = channel->link;
    if (!Channels().contains(key)) Channels()[key] = std::move(channel);
  }
  // The cache is shared, so each open news window gets its list refilled, not only the one that
  // asked for the store.
  for (CBaseFrame* frame : StationWindows().GetFrameList()) {
    auto* news = dynamic_cast<CSeekingAlphaFrame*>(frame);
    if (news && news->m_listView) news->m_listView->RefillList();
  }
  RefreshAll();
  if (load.incomplete) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextRssStoreDamaged) + "\n" + load.keptAs.c_str(), "",
                MB_OK | MB_ICONWARNING, nullptr);
  }
}

// The links are copied before the first fetch starts, so the loop that starts fetches does not
// walk the shared map. The counter also lives in the cache, so windows draw from one sequence.
void CSeekingAlphaFrame::RefreshAll() {
  if (!HasGlobal()) return;
  std::vector<CString> links;
  for (const auto& [key, channel] : Channels()) links.push_back(channel->link);
  for (const CString& link : links) {
    FetchLater(NewsServiceFetchAddress(link, StationCache().newsFetchCounter++));
  }
}

// The channel is looked up by the link inside the answer, cut to its key, and not by the address
// passed in. An answer for a channel no longer in the map is dropped.
void CSeekingAlphaFrame::MergeFetched(const CString&, const CRssChannel& fetched) {
  const auto cached = Channels().find(NewsServiceChannelKey(fetched.link));
  if (cached == Channels().end()) return;
  std::vector<std::unique_ptr<CRssFeedItem>> dropped;
  const std::vector<CRssFeedItem*> added = MergeFetchedChannel(*cached->second, fetched, dropped);
  // The dropped items are destroyed when this method returns, and list rows hold plain pointers to
  // items. They have to be let go of here, while they still exist, and before the early return
  // below.
  LetGoOfItems(dropped);
  if (!m_listView || added.empty()) return;
  for (CRssFeedItem* item : added) m_listView->AddItem(item);
  // AddItem puts rows in without regard to order, so the list is sorted again; false keeps the
  // direction the user chose.
  m_listView->SortByColumn(m_listView->SortColumn(), false);
}

// Builds the title again from the plain text kept in m_titleText, which adds or removes the note
// about a failed fetch.
void CSeekingAlphaFrame::ShowFetchProblems() { SetWindowTitle(m_titleText); }

void CSeekingAlphaFrame::AddToSymbolSet(const CString& symbol) {
  if (!symbol.IsEmpty()) m_symbolSet.insert(symbol);
}

// Takes the symbol from the box and brings the window in line with it. The applied symbol has to
// be set before the title, which is built from it, and the old company name is cleared so that it
// cannot stand beside the new symbol. Multi-symbol mode stops after the refill: a set has no
// single symbol to broadcast or to name. Pass false when the symbol came from the link group, or
// it would be sent back there.
void CSeekingAlphaFrame::ApplyFilter(bool broadcast) {
  m_appliedSymbol = EnteredSymbol();
  m_companyName.Empty();
  SetWindowTitle(CString());
  if (m_listView) m_listView->RefillList();
  if (m_settings.multiSymbol || !HasGlobal()) return;
  if (broadcast && GetLinkGroup() > 0) {
    StationHub().BroadcastLinkSymbol(m_appliedSymbol, CString(), GetLinkGroup(), nullptr, this,
                                     false, 0.0, 0);
  }
  RequestCompanyName();
}

// Asks for a level 1 snapshot with fundamental data for the applied symbol. The answer arrives
// later in OnQuoteReply; until then the title shows the bare symbol.
void CSeekingAlphaFrame::RequestCompanyName() {
  if (m_appliedSymbol.IsEmpty() || !HasGlobal()) return;
  CQuoteRqstMsg quote;
  quote.AddSym(m_appliedSymbol.GetString(), "*");
  quote.Level = 1;
  quote.Registering = true;
  quote.SnapQuote = true;
  quote.FundamentalData = 1;
  if (StationSettings().General.UseClosePrice) quote.SpecialInst = 1;
  StationHub().SendQuoteRequest(quote, this, false, false);
}

void CSeekingAlphaFrame::OnQuoteReply(CQuoteRplyMsg* reply) {
  if (TakeSnapshotCompanyName(reply, m_appliedSymbol, *this, m_companyName)) ShowCompanyTitle();
}

// The mode and symbol are checked again because the reply comes some time after the request. With
// symbol AA and name Acme the title is "[AA] Acme" or "Acme [AA]", as the station's setting says.
void CSeekingAlphaFrame::ShowCompanyTitle() {
  if (m_settings.multiSymbol || m_appliedSymbol.IsEmpty()) return;
  const bool symbolFirst = HasGlobal() && StationSettings().General.SymOnLeft;
  SetWindowTitle(symbolFirst ? "[" + m_appliedSymbol + "] " + m_companyName
                             : m_companyName + " [" + m_appliedSymbol + "]");
}

// The given text is used only in single-symbol mode with a symbol applied; the other two cases
// have fixed texts, and an empty text falls back to the symbol.
void CSeekingAlphaFrame::SetWindowTitle(const CString& text) {
  // The text is kept without the failure note, so building the title again does not wrap one note
  // in another.
  m_titleText = text;
  CString title = text;
  if (m_settings.multiSymbol) {
    title = LoadResText(kTextNewsServiceSeveral);
  } else if (m_appliedSymbol.IsEmpty()) {
    title = LoadResText(kTextNewsServiceAll);
  } else if (title.IsEmpty()) {
    title = m_appliedSymbol;
  }
  // The window has one channel: its title says when the feed was not fetched, and why.
  if (HasGlobal()) {
    for (const auto& [key, channel] : Channels()) {
      if (!channel || channel->fetchProblem.IsEmpty()) continue;
      CString failed;
      failed.Format(LoadResText(kTextNewsServiceNotFetched).GetString(), title.GetString(),
                    channel->fetchProblem.GetString());
      title = failed;
      break;
    }
  }
  CFeedFrame::SetWindowTitle(title);
}

// Takes a symbol from the window's link group; other groups are ignored. A symbol containing ".O"
// is replaced by the second one, and only the root left after splitting off the share class goes
// into the box. The box must be set first, since both branches read the symbol from there.
void CSeekingAlphaFrame::OnLinkSymbol(const CString& symbol, const CString& second, int group, bool,
                                      double, int) {
  if (group != GetLinkGroup() || !m_filterBar || !HasGlobal()) return;
  const CString linked = symbol.Find(".O") >= 0 ? second : symbol;
  CString root;
  CString shareClass;
  StationSymbols().SplitShareClass(linked, root, shareClass);
  m_filterBar->SetSymbolText(root);
  if (m_settings.multiSymbol) {
    // This path ends in ApplyFilter(true), yet nothing is sent back to the group, because
    // multi-symbol mode returns before the broadcast.
    AddEnteredSymbol();
  } else {
    ApplyFilter(false);
  }
}

void CSeekingAlphaFrame::AddEnteredSymbol() {
  AddToSymbolSet(EnteredSymbol());
  ApplyFilter(true);
}

// An empty argument means the symbol in the box. It is copied before the box's selection is
// cleared, as that can change the text. The list is refilled directly, since the other steps of
// ApplyFilter concern a single symbol.
void CSeekingAlphaFrame::RemoveSymbol(const CString& given) {
  if (!m_settings.multiSymbol || !m_filterBar) return;
  const CString symbol = given.IsEmpty() ? EnteredSymbol() : given;
  CSymbolCombo& box = m_filterBar->SymbolBox();
  const int entry = box.FindStringExact(-1, symbol);
  if (entry >= 0) box.DeleteString(static_cast<UINT>(entry));
  box.SetCurSel(-1);
  if (symbol.IsEmpty()) return;
  m_symbolSet.erase(symbol);
  if (m_listView) m_listView->RefillList();
}

// Empties only the stored filter. The caller has to bring the box and the list into line.
void CSeekingAlphaFrame::ClearSymbols() {
  m_appliedSymbol.Empty();
  m_symbolSet.clear();
}

void CSeekingAlphaFrame::OnClearSymbols() {
  if (XMessageBox(GetSafeHwnd(), LoadResText(kTextNewsServiceClear),
                  LoadResText(kTextNewsServiceClearCaption), MB_YESNO | MB_ICONQUESTION,
                  nullptr) != IDYES) {
    return;
  }
  ClearSymbols();
  if (m_filterBar) {
    m_filterBar->SymbolBox().ResetContent();
    m_filterBar->SetSymbolText(CString());
  }
  ApplyFilter(true);
}

void CSeekingAlphaFrame::OnSymbolList() {
  if (!m_settings.multiSymbol) return;
  // The set is edited in the dialog and taken whole on OK.
  CSymbolListDlg dialog(kSymbolListTemplate, SIZE_MAX, kTextNewsServiceSymbolsCaption, this);
  dialog.SetSymbols(std::vector<CString>(m_symbolSet.begin(), m_symbolSet.end()));
  if (StationWindows().DoModal(&dialog, true) != IDOK) return;
  // The dialog's list replaces the set instead of being added to it, so symbols removed there
  // disappear. Cancelling returns above and leaves the set as it was.
  ClearSymbols();
  for (const CString& symbol : dialog.GetSymbols()) AddToSymbolSet(symbol);
  if (m_listView) m_listView->RefillList();
}

void CSeekingAlphaFrame::OnUpdateSymbolList(CCmdUI* cmd) { cmd->Enable(m_settings.multiSymbol); }

void CSeekingAlphaFrame::OnToggleFilterBar() {
  if (!m_filterBar) return;
  ShowControlBar(m_filterBar.get(), !m_filterBar->IsWindowVisible(), FALSE);
  RecalcLayout();
}

void CSeekingAlphaFrame::OnUpdateToggleFilterBar(CCmdUI* cmd) {
  cmd->SetCheck(m_filterBar && m_filterBar->IsWindowVisible() ? 1 : 0);
}

// Sends the text in the box, even if it has not been applied as the filter.
void CSeekingAlphaFrame::OnToOrderWindow() {
  if (HasGlobal()) StationHub().SendToOrderWindow(nullptr, this, EnteredSymbol());
}

// Four commands share this handler, so the chosen one is read from the low word of the current
// WM_COMMAND message.
void CSeekingAlphaFrame::OnListCommand() {
  RunListCommand(LOWORD(GetCurrentMessage()->wParam),
                 {kCmdOpen, kCmdMarkRead, kCmdMarkUnread, kCmdDelete});
}

// Takes over the dialog's values. The old mode is remembered before it is overwritten, because
// switching modes rebuilds the filter, while other changes need only a repaint.
void CSeekingAlphaFrame::ApplySettings(const SNewsServiceSettings& settings) {
  const bool wasMulti = m_settings.multiSymbol;
  m_settings = settings;
  if (m_listView) {
    m_listView->ApplyFont(settings.itemsFont);
    m_listView->ShowColumns(settings.columns);
    m_listView->ShowColours();
  }
  StartRefreshTimer(settings.refreshChoice);
  if (settings.multiSymbol != wasMulti && m_filterBar) {
    if (settings.multiSymbol) {
      // The symbol applied so far becomes the set's first.
      const CString previous = m_appliedSymbol;
      m_appliedSymbol.Empty();
      m_filterBar->SymbolBox().ResetContent();
      m_filterBar->SetSymbolText(CString());
      if (!previous.IsEmpty()) {
        AddToSymbolSet(previous);
        m_filterBar->SymbolBox().AddString(previous);
        m_filterBar->SetSymbolText(previous);
      } else {
        ClearSymbols();
      }
    } else {
      // Going back to a single symbol starts with an empty box, so ApplyFilter shows items of
      // every symbol again and, in a link group, broadcasts an empty symbol.
      ClearSymbols();
      m_filterBar->SetSymbolText(CString());
    }
    m_filterBar->ShowListButtons(settings.multiSymbol);
    ApplyFilter(true);
  } else if (m_listView) {
    m_listView->Invalidate();
  }
}

void CSeekingAlphaFrame::OnSettings() {
  SNewsServiceSettings current = m_settings;
  // The list knows which columns are shown at this moment, so the dialog starts from its answer
  // rather than from the stored setting.
  if (m_listView) current.columns = m_listView->ShownColumns();
  CSeekingAlphaSettingsDlg dialog(current, this);
  if (StationWindows().DoModal(&dialog, true) != IDOK) return;
  ApplySettings(dialog.settings);
  SaveChannels();
  if (HasGlobal()) WriteSettings(OwnSection());
}

// Catches Return and Tab in the symbol box before the box sees them. Return applies the symbol, or
// adds it in multi-symbol mode; Tab applies it in single-symbol mode and moves the focus to the
// list. TRUE marks the key as used up.
BOOL CSeekingAlphaFrame::PreTranslateMessage(MSG* msg) {
  if (msg && msg->message == WM_KEYDOWN && m_filterBar && m_filterBar->IsSymbolWindow(msg->hwnd)) {
    // Bit 30 is set when the key was already down, so holding Return applies the filter once.
    const bool repeat = (msg->lParam & (1 << 30)) != 0;
    if (msg->wParam == VK_RETURN && !repeat) {
      m_filterBar->SymbolBox().ShowDropDown(FALSE);
      if (m_settings.multiSymbol) {
        AddEnteredSymbol();
      } else {
        ApplyFilter(true);
      }
      return TRUE;
    }
    // Ctrl+Tab is left to the base class.
    if (msg->wParam == VK_TAB && !repeat && (::GetKeyState(VK_CONTROL) & 0x8000) == 0) {
      if (!m_settings.multiSymbol) ApplyFilter(true);
      if (m_listView) m_listView->SetFocus();
      return TRUE;
    }
  }
  return CFeedFrame::PreTranslateMessage(msg);
}
