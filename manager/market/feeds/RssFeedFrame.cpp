// The feed reader's frame: its panes, settings, timer, fetches and store.

#include <utility>

#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/core/session/StationWindows.h"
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

// The constructor hands 650 by 400 to the base frame as a CSize. The minimum of 20 goes to the
// tree's column and to both rows on the right; the right column itself is given none.
constexpr int kRssWidth = 650;
constexpr int kRssHeight = 400;
constexpr int kRssPaneMinimum = 20;

}  // namespace

IMPLEMENT_DYNCREATE(CRssFeedFrame, CFeedFrame)

BEGIN_MESSAGE_MAP(CRssFeedFrame, CFeedFrame)
ON_WM_CREATE()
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
    : CFeedFrame(kKind, "RSS", kTemplate, CSize(kRssWidth, kRssHeight), FeedFamily::Reader) {}

CRssFeedFrame::~CRssFeedFrame() = default;

CFeedListView* CRssFeedFrame::FeedList() const { return m_listView; }

// The map belongs to the station's cache, not to the frame, so the windows of the reader share one
// set of channels. Tree entries and list rows hold plain pointers into it, so whoever erases a
// channel must first take away what points at it.
CRssChannelMap& CRssFeedFrame::Channels() { return StationCache().RssChannelMap; }

// The base call comes first because it builds the panes through OnCreateClient, and the fonts are
// taken from those panes. The panes' own fonts are stored before ReadSettings, which hands them on
// to ReadFeedFont. ApplyFonts and the timer come last, as both use what was read.
int CRssFeedFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CFeedFrame::OnCreate(cs) == -1) return -1;
  if (m_listView) m_settings.defaultFont = FontOfWindow(*m_listView);
  m_settings.itemFont = m_settings.defaultFont;
  if (m_treeView) m_settings.channelFont = FontOfWindow(*m_treeView);
  if (HasGlobal()) ReadSettings(OwnSection());
  ApplyFonts();
  StartRefreshTimer(m_settings.refresh);
  return 0;
}

// Runs at creation and again after each change of settings. If CreateFontIndirect fails, the tree
// keeps the font it has and m_treeFont stays as it was.
void CRssFeedFrame::ApplyFonts() {
  if (m_listView) m_listView->ApplyFont(m_settings.itemFont);
  if (m_treeView && m_settings.channelFont.has) {
    auto font = std::make_unique<CFont>();
    // The frame must own the font for as long as the tree draws with it: SetFont passes a handle
    // and does not take the font over.
    if (font->CreateFontIndirect(&m_settings.channelFont.font)) {
      m_treeView->SetFont(font.get());
      // The tree drew with the old font until the line above; only now may it go.
      m_treeFont = std::move(font);
    }
  }
}

// Builds two nested splitters: the tree on the left, and on the right an inner splitter with the
// list above the page. Returning FALSE makes the creation of the frame fail, so after a successful
// one all three pane pointers are set.
BOOL CRssFeedFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
  if (HasGlobal()) {
    const CSettingsSection section = OwnSection();
    // Six numbers, a width and a height for each pane: tree at 0 and 1, list at 2 and 3, page at 4
    // and 5. WriteSettings stores them in the same order.
    section.IntList("PaneSizes", "", m_paneSizes.data(), static_cast<int>(m_paneSizes.size()));
  }
  const auto size = [&](std::size_t first, CSize fallback) {
    const int cx = m_paneSizes[first];
    const int cy = m_paneSizes[first + 1];
    // One negative number discards the pair: a stored 200 and -1 for the tree gives 150 by 300,
    // not 200 by 300.
    return cx < 0 || cy < 0 ? fallback : CSize(cx, cy);
  };
  const CSize treeSize = size(0, CSize(150, 300));
  const CSize listSize = size(2, CSize(300, 220));
  const CSize pageSize = size(4, CSize(300, 80));
  // The order matters, since the inner splitter is a child of the outer one. It must carry the id
  // of cell 0,1, because the outer splitter finds its panes by that id.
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
  // The splitters create and own the views; the frame keeps only typed pointers to them. A cast
  // that fails leaves null, which the return value reports.
  m_treeView = dynamic_cast<CRssFeedTreeView*>(m_outer.GetPane(0, 0));
  m_listView = dynamic_cast<CRssFeedListView*>(m_inner.GetPane(0, 0));
  m_pageView = dynamic_cast<COrvHtmlView*>(m_inner.GetPane(1, 0));
  m_outer.RecalcLayout();
  m_inner.RecalcLayout();
  return m_treeView && m_listView && m_pageView;
}

// Reads into m_settings and applies only the topmost state. Fonts, colours and the timer take
// effect when the caller goes on to ApplyFonts, ShowColours, ApplyColours or StartRefreshTimer.
void CRssFeedFrame::ReadSettings(const CSettingsSection& section) {
  // A template carries settings for other windows, so the tab stop and topmost state of this one
  // are left alone.
  if (!section.IsTemplate()) {
    SetTabStop(section.Switch("Tabstop", false));
    SetTopmost(section.Switch("Topmost", false));
    ApplyTopmost();
  }
  SRssReaderSettings& s = m_settings;
  s.unreadFont = section.Int("UnreadFont", 0);
  s.refresh = section.Int("Refresh", 2);
  s.cacheLimit = section.Int("CacheLimit", 5);
  // The limit runs from 0 to 14. Anything outside goes back to the default and not to the nearest
  // end: 14 stays 14, while 15 becomes 5.
  if (s.cacheLimit < 0 || s.cacheLimit > 14) s.cacheLimit = 5;
  s.pageBg = section.Colour("PrevBg", "255 255 255");
  s.pageText = section.Colour("PrevText", "0 0 0");
  s.channelBg = section.Colour("ChannelBg", "255 255 255");
  s.channelText = section.Colour("ChannelText", "0 0 0");
  s.itemBg = section.Colour("ItemBg", "255 255 255");
  s.itemText = section.Colour("ItemText", "0 0 0");
  if (m_treeView) s.channelFont = ReadFeedFont(section, *m_treeView, "Channels", s.channelFont);
  if (m_listView) s.itemFont = ReadFeedFont(section, *m_listView, "Items", s.itemFont);
}

void CRssFeedFrame::WriteSettings(const CSettingsSection& section) {
  const SRssReaderSettings& s = m_settings;
  if (m_listView) {
    // The list hands over the item colours along with its columns, which is why ItemBg and
    // ItemText are not among the colours written below.
    m_listView->SaveLayout(section);
    WriteFeedFont(section, *m_listView, "Channels", s.channelFont);
    WriteFeedFont(section, *m_listView, "Items", s.itemFont);
  }
  WritePlace(section);
  // A minimised window has no useful pane sizes or bars, so the stored ones stay. A maximised
  // window still writes its bars but not its pane sizes, which would not suit the normal window.
  if (!IsIconic()) {
    if (!IsZoomed()) {
      // Starts from the sizes read at creation, so a pane that is missing keeps its old numbers.
      std::array<int, 6> sizes = m_paneSizes;
      int minimum = 0;
      if (m_outer.GetSafeHwnd()) m_outer.GetColumnInfo(0, sizes[0], minimum);
      if (m_inner.GetSafeHwnd()) {
        // Rows give heights, hence the odd places 3 and 5. The list and the page share one column,
        // so the list's width serves for both 2 and 4. A tree of 150 by 300 beside a list of 300
        // by 220 and a page 80 high is stored as 150, 300, 300, 220, 300, 80.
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

void CRssFeedFrame::OnFrameReady() {
  CFeedFrame::OnFrameReady();
  SetWindowTitle(CString());
  // Must be decided before the entry for all channels is added, since the map is no longer empty
  // after that. A second window finds the map filled and goes straight to refreshing.
  const bool load = HasGlobal() && Channels().empty();
  if (load) {
    Channels()[kAllChannelsTitle] =
        std::make_unique<CRssChannel>(kAllChannelsTitle, "", "", "", "");
  }
  if (m_listView) m_listView->ShowColours();
  if (m_treeView) m_treeView->ApplyColours();
  ShowChannels();
  // The channels are shown and fetched once the store is read.
  if (load) {
    LoadStoreLater();
  } else {
    RefreshAll();
  }
}

// FillTree leaves nothing chosen, so the entry for all channels is selected afterwards, which also
// fills the list. Without that entry, null is passed and the list is emptied.
void CRssFeedFrame::ShowChannels() {
  if (!m_treeView || !HasGlobal()) return;
  m_treeView->FillTree();
  const auto all = Channels().find(kAllChannelsTitle);
  m_treeView->SelectChannel(all == Channels().end() ? nullptr : all->second.get());
}

// Moves the channels read from the store into the shared map under their links. The stored entry
// for all channels is skipped, because the map already has its own.
void CRssFeedFrame::TakeStore(SFeedStoreLoad& load) {
  if (!HasGlobal()) return;
  CRssChannelMap& channels = Channels();
  if (!channels.contains(kAllChannelsTitle)) {
    channels[kAllChannelsTitle] = std::make_unique<CRssChannel>(kAllChannelsTitle, "", "", "", "");
  }
  for (auto& channel : load.channels) {
    if (channel->IsAllChannels()) continue;
    const CString key = channel->link;
    // A channel added while the store was read stays as the trader added it.
    if (!channels.contains(key)) channels[key] = std::move(channel);
  }
  // Every window of the reader shows the channels now.
  for (CBaseFrame* frame : StationWindows().GetFrameList()) {
    if (auto* reader = dynamic_cast<CRssFeedFrame*>(frame)) reader->ShowChannels();
  }
  RefreshAll();
  // The warning comes last because the box waits for an answer: by then the channels that could be
  // read are on show and their fetches are asked for.
  if (load.incomplete) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextRssStoreDamaged) + "\n" + load.keptAs.c_str(), "",
                MB_OK | MB_ICONWARNING, nullptr);
  }
}

// Fetches and parses one feed while the caller waits. Null means failure, with the reason in
// problem; a channel that is returned belongs to the caller and is not yet in the map.
std::unique_ptr<CRssChannel> CRssFeedFrame::FetchChannelNow(const CString& url, CString& problem) {
  if (!Fetcher()) {
    problem = "no fetch can start";
    return nullptr;
  }
  // The wait serves every message: the window may close meanwhile.
  const CWndGuard alive(this);
  PushWaitCursor();
  const SFeedResponse response = Fetcher()->FetchAndWait(url);
  PopWaitCursor();
  // Once the window is gone no member may be touched, so this leaves before ReadContext and before
  // the log line.
  if (!alive.IsAlive()) {
    problem = "the window closed";
    return nullptr;
  }
  std::unique_ptr<CRssChannel> channel;
  if (!response.ok) {
    problem = response.error;
  } else {
    channel = ReadFeedDocument(response.body, url, ReadContext(), &problem);
    // An error status counts only when the body is no feed. A 404 with an ordinary web page
    // reports "the server answered 404" in place of the parser's message, while a 404 whose body
    // parses is accepted.
    if (!channel && response.status >= 400)
      problem.Format("the server answered %ld", response.status);
  }
  if (!channel && HasGlobal()) {
    CString line;
    line.Format("News feed %s not added: %s", url.GetString(), problem.GetString());
    StationSession().WriteLog(line);
  }
  return channel;
}

void CRssFeedFrame::RefreshAll() {
  if (!HasGlobal()) return;
  // The links are copied first, so no iterator into the shared map is held while FetchLater runs.
  std::vector<CString> links;
  for (const auto& [key, channel] : Channels()) {
    if (key != kAllChannelsTitle) links.push_back(channel->link);
  }
  for (const CString& link : links) FetchLater(link);
}

// Brings a finished fetch into the cached channel and touches the panes only if items came or
// went. The channel is looked up by its url again because it may have changed hands since the
// fetch began.
void CRssFeedFrame::MergeFetched(const CString& url, const CRssChannel& fetched) {
  const auto cached = Channels().find(url);
  // Removed while the fetch was under way.
  if (cached == Channels().end() || cached->second->IsAllChannels()) return;
  // Owns the items that left the channel until this method returns, so LetGoOfItems still works
  // with living objects.
  std::vector<std::unique_ptr<CRssFeedItem>> dropped;
  const std::vector<CRssFeedItem*> added = MergeFetchedChannel(*cached->second, fetched, dropped);
  LetGoOfItems(dropped);
  if (added.empty() && dropped.empty()) return;
  CRssChannel* shown = m_treeView ? m_treeView->GetSelectedChannel() : nullptr;
  bool listChanged = false;
  // New rows belong in the list only if it shows this channel or all channels. They are added
  // first and sorted once, in the direction already set.
  if (m_listView && shown && (shown == cached->second.get() || shown->IsAllChannels())) {
    for (CRssFeedItem* item : added) m_listView->AddItem(item);
    listChanged = !added.empty();
  }
  if (m_treeView) m_treeView->UpdateCounts();
  if (listChanged) m_listView->Sort(m_listView->SortColumn(), false);
}

// The tree's entries carry the mark of a failed fetch, and the page gives the reason when there is
// no item to show.
void CRssFeedFrame::ShowFetchProblems() {
  if (m_treeView) m_treeView->UpdateCounts();
  if (m_listView) m_listView->ShowItem();
}

void CRssFeedFrame::ApplySettings(const SRssReaderSettings& settings) {
  // Must come first: the panes ask the frame for its settings when they redraw.
  m_settings = settings;
  ApplyFonts();
  if (m_treeView) {
    m_treeView->ApplyColours();
    m_treeView->UpdateCounts();
  }
  if (m_listView) {
    m_listView->ShowColumns(settings.columns);
    m_listView->ShowColours();
    // The colours are written into the page's text, so the page has to be built again to show new
    // ones.
    m_listView->ShowItem();
  }
  StartRefreshTimer(m_settings.refresh);
}

void CRssFeedFrame::ShowSettings() {
  SRssReaderSettings current = m_settings;
  // The list knows which columns are on show at this moment, so the dialog starts from its answer
  // and not from the stored copy.
  if (m_listView) current.columns = m_listView->ShownColumns();
  CRssSettingsDlg dialog(current, this);
  if (StationWindows().DoModal(&dialog, true) != IDOK) return;
  ApplySettings(dialog.settings);
  SaveChannels();
  if (HasGlobal()) WriteSettings(OwnSection());
}

void CRssFeedFrame::ManageChannels() {
  CRssChannel* selected = m_treeView ? m_treeView->GetSelectedChannel() : nullptr;
  // The dialog may remove the selected channel, so its link and kind are copied beforehand.
  // Afterwards the old pointer is only tested for null and never followed.
  const CString link = selected ? selected->link : CString();
  const bool all = selected && selected->IsAllChannels();
  CRssFeedManageDlg dialog(*this, this);
  const CWndGuard alive(this);
  StationWindows().DoModal(&dialog, true);
  // The order of the tests matters: m_treeView may be read only if the frame still exists.
  if (!alive.IsAlive() || !m_treeView) return;
  m_treeView->FillTree();
  // The channel chosen before, found again by its link; gone: nothing chosen.
  const CRssChannel* again = nullptr;
  for (const auto& [key, channel] : Channels()) {
    if (selected && channel->link == link && channel->IsAllChannels() == all) again = channel.get();
  }
  m_treeView->SelectChannel(again);
}

// Edit and delete are greyed when nothing is chosen or when the entry for all channels is. The
// tree's methods check again, as the Delete key reaches them without passing here.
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
  // Four commands share this handler, so the chosen one is read from the low word of the command
  // message being handled.
  RunListCommand(LOWORD(GetCurrentMessage()->wParam),
                 {kCmdOpenLink, kCmdMarkRead, kCmdMarkUnread, kCmdDeleteItems});
}
