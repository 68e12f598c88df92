// The feed reader's frame: its panes, settings, timer, fetches and store.

#include <utility>

#include "guilib/settings/SettingsSection.h"
#include "manager/core/session/Global.h"
#include "manager/market/feeds/FeedXml.h"
#include "manager/market/feeds/RssFeedWindow.h"
#include "platform/loop/MsgLoop.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/Shell.h"

namespace {

constexpr int kRssWidth = 650;
constexpr int kRssHeight = 400;
constexpr int kRssPaneMinimum = 20;
constexpr UINT kTextRssLinkRefused = 9007;
constexpr UINT kTextRssCaption = 9008;
constexpr UINT kTextRssStoreDamaged = 9015;
constexpr UINT kRssRefreshPeriods[] = {60000, 300000, 600000, 1800000, 3600000};

// An http or https link, in any case of its scheme.
bool IsWebLink(const CString& link) {
  CString lower = link;
  lower.MakeLower();
  return lower.Find("http://") == 0 || lower.Find("https://") == 0;
}

}  // namespace

CFont* CUnreadFont::Get(CDC& dc, int style) {
  if (m_font && m_style == style) return m_font.get();
  LOGFONT base{};
  CFont* current = dc.GetCurrentFont();
  if (!current || !current->GetLogFont(&base)) return nullptr;
  if (style == 0) {
    base.lfWeight = FW_BOLD;
  } else {
    base.lfItalic = TRUE;
  }
  auto font = std::make_unique<CFont>();
  if (!font->CreateFontIndirect(&base)) return nullptr;
  m_font = std::move(font);
  m_style = style;
  return m_font.get();
}

UINT FeedRefreshPeriodMs(int choice) {
  return choice >= 1 && choice <= 4 ? kRssRefreshPeriods[choice] : kRssRefreshPeriods[0];
}

bool OpenFeedLink(CWnd* owner, const CString& link) {
  const HWND h = owner ? owner->GetSafeHwnd() : nullptr;
  if (!IsWebLink(link)) {
    XMessageBox(h, LoadResText(kTextRssLinkRefused) + "\n" + link, LoadResText(kTextRssCaption),
                MB_OK | MB_ICONWARNING, nullptr);
    return false;
  }
  return ShellExecute(h, "open", link, nullptr, nullptr, SW_SHOWNORMAL) > 32;
}

IMPLEMENT_DYNCREATE(CRssFeedFrame, CMarketFrame)

BEGIN_MESSAGE_MAP(CRssFeedFrame, CMarketFrame)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_TIMER()
ON_COMMAND(CRssFeedFrame::kCmdManage, OnManage)
ON_COMMAND(CRssFeedFrame::kCmdRefresh, OnRefresh)
ON_COMMAND(CRssFeedFrame::kCmdSettings, OnSettings)
ON_COMMAND(CRssFeedFrame::kCmdEditChannel, OnEditChannel)
ON_COMMAND(CRssFeedFrame::kCmdDeleteChannel, OnDeleteChannel)
ON_UPDATE_COMMAND_UI(CRssFeedFrame::kCmdEditChannel, OnUpdatePickedChannel)
ON_UPDATE_COMMAND_UI(CRssFeedFrame::kCmdDeleteChannel, OnUpdatePickedChannel)
ON_COMMAND(CRssFeedFrame::kCmdOpenLink, OnListCommand)
ON_COMMAND(CRssFeedFrame::kCmdMarkRead, OnListCommand)
ON_COMMAND(CRssFeedFrame::kCmdMarkUnread, OnListCommand)
ON_COMMAND(CRssFeedFrame::kCmdDeleteItems, OnListCommand)
END_MESSAGE_MAP()

CRssFeedFrame::CRssFeedFrame()
    : CMarketFrame(kKind, "RSS", kTemplate, CSize(kRssWidth, kRssHeight)) {
  if (CMsgLoop* loop = CMsgLoop::Current()) m_fetcher = std::make_unique<CFeedFetcher>(*loop);
}

CRssFeedFrame::~CRssFeedFrame() = default;

CRssChannelMap& CRssFeedFrame::Channels() { return TheGlobal().Cache.RssChannelMap; }

int CRssFeedFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CMarketFrame::OnCreate(cs) == -1) return -1;
  if (HasGlobal()) ReadSettings(CSettingsSection(TheGlobal().GetLayoutFileName(), GetSection()));
  SetRefreshTimer();
  return 0;
}

BOOL CRssFeedFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
  if (HasGlobal()) {
    const CSettingsSection section(TheGlobal().GetLayoutFileName(), GetSection());
    section.IntList("PaneSizes", "", m_paneSizes.data(), static_cast<int>(m_paneSizes.size()));
  }
  const auto size = [&](int first, CSize fallback) {
    const int cx = m_paneSizes[static_cast<std::size_t>(first)];
    const int cy = m_paneSizes[static_cast<std::size_t>(first + 1)];
    return cx < 0 || cy < 0 ? fallback : CSize(cx, cy);
  };
  const CSize treeSize = size(0, CSize(150, 300));
  const CSize listSize = size(2, CSize(300, 220));
  const CSize pageSize = size(4, CSize(300, 80));
  if (!m_outer.CreateStatic(this, 1, 2) ||
      !m_outer.CreateView(0, 0, RUNTIME_CLASS(CRssFeedTreeView), treeSize, context) ||
      !m_inner.CreateStatic(&m_outer, 2, 1, WS_CHILD | WS_VISIBLE | WS_BORDER,
                            m_outer.IdFromRowCol(0, 1)) ||
      !m_inner.CreateView(0, 0, RUNTIME_CLASS(CRssFeedListView), listSize, context) ||
      !m_inner.CreateView(1, 0, RUNTIME_CLASS(COrvHtmlView), pageSize, context)) {
    return FALSE;
  }
  m_outer.SetColumnInfo(0, treeSize.cx, kRssPaneMinimum);
  m_inner.SetRowInfo(0, listSize.cy, kRssPaneMinimum);
  m_inner.SetRowInfo(1, pageSize.cy, kRssPaneMinimum);
  m_treeView = dynamic_cast<CRssFeedTreeView*>(m_outer.GetPane(0, 0));
  m_listView = dynamic_cast<CRssFeedListView*>(m_inner.GetPane(0, 0));
  m_pageView = dynamic_cast<COrvHtmlView*>(m_inner.GetPane(1, 0));
  m_outer.RecalcLayout();
  m_inner.RecalcLayout();
  return m_treeView && m_listView && m_pageView;
}

void CRssFeedFrame::ReadSettings(const CSettingsSection& section) {
  if (!section.IsTemplate()) {
    SetTabStop(section.Switch("Tabstop", false));
    SetTopmost(section.Switch("Topmost", false));
    ApplyTopmost();
  }
  SRssReaderSettings& s = m_settings;
  s.unreadFont = section.Int("UnreadFont", 0);
  s.refresh = section.Int("Refresh", 2);
  s.cacheLimit = section.Int("CacheLimit", 5);
  if (s.cacheLimit < 0 || s.cacheLimit > 14) s.cacheLimit = 5;
  s.pageBg = section.Colour("PrevBg", "255 255 255");
  s.pageText = section.Colour("PrevText", "0 0 0");
  s.channelBg = section.Colour("ChannelBg", "255 255 255");
  s.channelText = section.Colour("ChannelText", "0 0 0");
  s.itemBg = section.Colour("ItemBg", "255 255 255");
  s.itemText = section.Colour("ItemText", "0 0 0");
}

void CRssFeedFrame::WriteSettings(const CSettingsSection& section) {
  const SRssReaderSettings& s = m_settings;
  if (m_listView) m_listView->SaveLayout(section);
  if (!IsIconic()) {
    if (!IsZoomed()) {
      CRect place;
      GetWindowRect(&place);
      CString pos;
      pos.Format("%d %d %d %d", place.left, place.top, place.right, place.bottom);
      section.SetText("WindowPos", pos);
      std::array<int, 6> sizes = m_paneSizes;
      int minimum = 0;
      if (m_outer.GetSafeHwnd()) m_outer.GetColumnInfo(0, sizes[0], minimum);
      if (m_inner.GetSafeHwnd()) {
        m_inner.GetRowInfo(0, sizes[3], minimum);
        m_inner.GetRowInfo(1, sizes[5], minimum);
      }
      CRect client;
      if (m_treeView) {
        m_treeView->GetClientRect(&client);
        sizes[1] = client.Height();
      }
      if (m_listView) {
        m_listView->GetClientRect(&client);
        sizes[2] = sizes[4] = client.Width();
      }
      section.SetIntList("PaneSizes", sizes.data(), static_cast<int>(sizes.size()));
    }
    section.SetText("ControlBars", ControlBarsText());
  }
  section.SetColour("ChannelBg", s.channelBg);
  section.SetColour("ChannelText", s.channelText);
  section.SetInt("Refresh", s.refresh);
  section.SetInt("UnreadFont", s.unreadFont);
  section.SetInt("CacheLimit", s.cacheLimit);
  section.SetColour("PrevBg", s.pageBg);
  section.SetColour("PrevText", s.pageText);
  section.SetInt("Tabstop", IsTabStop() ? 1 : 0);
  section.SetInt("Topmost", IsTopmost() ? 1 : 0);
}

void CRssFeedFrame::SetRefreshTimer() {
  if (GetSafeHwnd()) SetTimer(kRefreshTimer, FeedRefreshPeriodMs(m_settings.refresh), nullptr);
}

void CRssFeedFrame::OnTimer(UINT_PTR id) {
  if (id == kRefreshTimer) {
    RefreshAll();
    return;
  }
  CMarketFrame::OnTimer(id);
}

void CRssFeedFrame::OnFrameReady() {
  CMarketFrame::OnFrameReady();
  PushWaitCursor();
  SetWindowTitle(CString());
  if (HasGlobal() && Channels().empty()) LoadChannels();
  if (m_listView) m_listView->ApplyColours();
  if (m_treeView) {
    m_treeView->ApplyColours();
    m_treeView->FillTree();
    const auto all = Channels().find(kAllChannelsTitle);
    m_treeView->SelectChannel(all == Channels().end() ? nullptr : all->second.get());
  }
  PopWaitCursor();
  RefreshAll();
}

void CRssFeedFrame::LoadChannels() {
  CRssChannelMap& channels = Channels();
  channels[kAllChannelsTitle] = std::make_unique<CRssChannel>(kAllChannelsTitle, "", "", "", "");
  SFeedReadContext context;
  context.cacheLimit = m_settings.cacheLimit;
  context.now = GetClock().Now();
  SFeedStoreLoad load = LoadFeedStoreFile(kReaderStoreFile, context);
  for (auto& channel : load.channels) {
    if (channel->IsAllChannels()) continue;
    const CString key = channel->link;
    channels[key] = std::move(channel);
  }
  if (load.incomplete) {
    XMessageBox(GetSafeHwnd(),
                LoadResText(kTextRssStoreDamaged) + "\n" + KeptStoreName(kReaderStoreFile).c_str(),
                "", MB_OK | MB_ICONWARNING, nullptr);
  }
}

void CRssFeedFrame::SaveChannels() {
  if (!HasGlobal()) return;
  SFeedReadContext context;
  context.cacheLimit = m_settings.cacheLimit;
  context.now = GetClock().Now();
  SaveFeedStoreFile(kReaderStoreFile, Channels(), context);
}

std::unique_ptr<CRssChannel> CRssFeedFrame::FetchChannelNow(const CString& url) {
  if (!m_fetcher) return nullptr;
  PushWaitCursor();
  const SFeedResponse response = m_fetcher->FetchAndWait(url);
  PopWaitCursor();
  if (!response.ok) return nullptr;
  SFeedReadContext context;
  context.cacheLimit = m_settings.cacheLimit;
  context.now = GetClock().Now();
  return ReadFeedDocument(response.body, url, context);
}

void CRssFeedFrame::RefreshAll() {
  if (!m_fetcher || !HasGlobal()) return;
  std::vector<CString> links;
  for (const auto& [key, channel] : Channels()) {
    if (key != kAllChannelsTitle) links.push_back(channel->link);
  }
  for (const CString& link : links) {
    m_fetcher->Fetch(link, [this](const CString& url, SFeedResponse& response) {
      OnFetched(url, response);
    });
  }
}

void CRssFeedFrame::OnFetched(const CString& url, const SFeedResponse& response) {
  if (!response.ok || !HasGlobal()) return;
  SFeedReadContext context;
  context.cacheLimit = m_settings.cacheLimit;
  context.now = GetClock().Now();
  const std::unique_ptr<CRssChannel> fetched = ReadFeedDocument(response.body, url, context);
  if (!fetched) return;
  const auto cached = Channels().find(url);
  // Removed while the fetch was under way.
  if (cached == Channels().end() || cached->second->IsAllChannels()) return;
  const std::vector<CRssFeedItem*> added = MergeFetchedChannel(*cached->second, *fetched);
  if (added.empty()) return;
  CRssChannel* shown = m_treeView ? m_treeView->GetSelectedChannel() : nullptr;
  bool listChanged = false;
  if (m_listView && shown && (shown == cached->second.get() || shown->IsAllChannels())) {
    for (CRssFeedItem* item : added) m_listView->AddItem(item);
    listChanged = true;
  }
  if (m_treeView) m_treeView->UpdateCounts();
  if (listChanged) m_listView->Sort(m_listView->SortColumn(), false);
}

void CRssFeedFrame::ApplySettings(const SRssReaderSettings& settings) {
  m_settings = settings;
  if (m_treeView) {
    m_treeView->ApplyColours();
    m_treeView->UpdateCounts();
  }
  if (m_listView) {
    const std::array<int, 4> widths = m_listView->ColumnWidths();
    for (int column = 0; column < CRssFeedListView::kColumnCount; ++column) {
      const auto at = static_cast<std::size_t>(column);
      if (!settings.columns[at]) {
        m_listView->SetColumnWidth(column, 0);
      } else if (widths[at] == 0) {
        m_listView->SetColumnWidth(column, 70);
      }
    }
    m_listView->ApplyColours();
    m_listView->ShowItem();
  }
  SetRefreshTimer();
}

void CRssFeedFrame::ShowSettings() {
  SRssReaderSettings current = m_settings;
  if (m_listView) {
    const std::array<int, 4> widths = m_listView->ColumnWidths();
    for (std::size_t i = 0; i < widths.size(); ++i) current.columns[i] = widths[i] != 0;
  }
  CRssSettingsDlg dialog(current, this);
  if (TheGlobal().DoModal(&dialog, true) != IDOK) return;
  ApplySettings(dialog.settings);
  SaveChannels();
  if (HasGlobal()) WriteSettings(CSettingsSection(TheGlobal().GetLayoutFileName(), GetSection()));
}

void CRssFeedFrame::ManageChannels() {
  CRssChannel* selected = m_treeView ? m_treeView->GetSelectedChannel() : nullptr;
  const CString link = selected ? selected->link : CString();
  const bool all = selected && selected->IsAllChannels();
  CRssFeedManageDlg dialog(*this, this);
  TheGlobal().DoModal(&dialog, true);
  if (!m_treeView) return;
  m_treeView->FillTree();
  // The channel chosen before, found again by its link; gone: nothing chosen.
  const CRssChannel* again = nullptr;
  for (const auto& [key, channel] : Channels()) {
    if (selected && channel->link == link && channel->IsAllChannels() == all) again = channel.get();
  }
  m_treeView->SelectChannel(again);
}

void CRssFeedFrame::OnUpdatePickedChannel(CCmdUI* cmd) {
  const CRssChannel* channel = m_treeView ? m_treeView->GetSelectedChannel() : nullptr;
  cmd->Enable(channel && !channel->IsAllChannels());
}

void CRssFeedFrame::OnEditChannel() {
  if (m_treeView) m_treeView->EditSelectedChannel();
}

void CRssFeedFrame::OnDeleteChannel() {
  if (m_treeView) m_treeView->DeleteSelectedChannel();
}

void CRssFeedFrame::OnListCommand() {
  if (!m_listView) return;
  switch (LOWORD(GetCurrentMessage()->wParam)) {
    case kCmdOpenLink:
      m_listView->OpenSelectedLink();
      break;
    case kCmdMarkRead:
      m_listView->MarkSelected(true);
      break;
    case kCmdMarkUnread:
      m_listView->MarkSelected(false);
      break;
    case kCmdDeleteItems:
      m_listView->DeleteSelectedItems();
      break;
    default:
      break;
  }
}

void CRssFeedFrame::OnClose() {
  // The store is written whichever way the window closes.
  if (!IsSavingInProgress()) SaveChannels();
  CMarketFrame::OnClose();
}

void CRssFeedFrame::SaveInstance(int number) {
  if (!HasGlobal()) return;
  UseInstanceSection(number);
  WriteSettings(CSettingsSection(TheGlobal().GetLayoutFileName(), GetSection()));
}

void CRssFeedFrame::SaveSettings() {
  // Closed by the trader: the next new window starts from this one.
  if (!HasGlobal()) return;
  SetSection(TemplateSection());
  WriteSettings(CSettingsSection(TheGlobal().GetLayoutFileName(), GetSection()));
}
