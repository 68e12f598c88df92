// The feed reader's dialogs: a feed's address, a channel's title, the channel list and the
// reader's settings.

#include <algorithm>

#include "guilib/TextIds.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"
#include "manager/market/feeds/RssFeedWindow.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/Edit.h"
#include "platform/ui/wrappers/ListCtrl.h"
#include "platform/ui/wrappers/SpinButtonCtrl.h"

namespace {

constexpr UINT kTextRssLinkHeading = 9005;
constexpr UINT kTextRssFeedKnown = 9011;
constexpr UINT kTextRssFeedUnreadable = 9012;
constexpr UINT kTextRssAddressMissing = 9013;
constexpr UINT kTextRssAddCaption = 9014;
constexpr UINT kTextRssSettingsCaption = 9017;
// The position in this list is the value kept in settings.refresh, so the order of the entries
// matters as much as their texts.
constexpr UINT kTextRssRefreshChoices[] = {9018, 9019, 9020, 9021, 9022};
// Bounds both the spin button and the check in OnOK, as a number can also be typed past the spin
// button.
constexpr int kRssCacheLimitMost = 14;
// The automatic colours of the six buttons, in button order.
constexpr COLORREF kRssAutomaticColours[] = {RGB(24, 24, 24), RGB(230, 230, 230),
                                             RGB(24, 24, 24), RGB(230, 230, 230),
                                             RGB(60, 60, 60), RGB(230, 230, 230)};

}  // namespace

// --- Add -----------------------------------------------------------------------------------

BOOL CRssFeedAddDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CWnd* edit = GetDlgItem(kAddress)) edit->SetFocus();
  // FALSE tells the dialog manager that the focus has been set here; TRUE would let it move the
  // focus to its own choice.
  return FALSE;
}

void CRssFeedAddDlg::OnOK() {
  CString text;
  GetDlgItemText(kAddress, text);
  text.Trim();
  // Returning without the base OnOK keeps the dialog open. `address` is set only once the text is
  // accepted, already trimmed.
  if (text.IsEmpty()) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextRssAddressMissing), LoadResText(kTextRssAddCaption),
                MB_OK | MB_ICONWARNING, nullptr);
    return;
  }
  address = text;
  CDialog::OnOK();
}

// --- Edit ----------------------------------------------------------------------------------

BOOL CRssFeedEditDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kTitle, title);
  SetDlgItemText(kLink, link);
  return TRUE;
}

void CRssFeedEditDlg::OnOK() {
  // Only the title is read back. The link identifies the channel in the reader's map and is just
  // shown.
  GetDlgItemText(kTitle, title);
  CDialog::OnOK();
}

// --- Manage --------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CRssFeedManageDlg, CDialog)
ON_BN_CLICKED(CRssFeedManageDlg::kAdd, OnAdd)
ON_BN_CLICKED(CRssFeedManageDlg::kEdit, OnEdit)
ON_BN_CLICKED(CRssFeedManageDlg::kDelete, OnDelete)
ON_NOTIFY(LVN_COLUMNCLICK, CRssFeedManageDlg::kList, OnColumnClick)
ON_NOTIFY(NM_DBLCLK, CRssFeedManageDlg::kList, OnDoubleClick)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

BOOL CRssFeedManageDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  if (list) {
    // Lets a click in the link column select the row too.
    list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    CRect client;
    list->GetClientRect(&client);
    // The second column takes the remainder rather than two thirds, so rounding leaves no gap: a
    // width of 400 gives 133 and 267.
    list->InsertColumn(0, LoadResText(kTextRssTitleHeading), LVCFMT_LEFT, client.Width() / 3);
    list->InsertColumn(1, LoadResText(kTextRssLinkHeading), LVCFMT_LEFT,
                       client.Width() - client.Width() / 3);
  }
  FillList();
  return TRUE;
}

void CRssFeedManageDlg::FillList() {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  if (!list) return;
  // Rebuilds all rows, so the previous selection is lost and the first row is picked at the end.
  list->DeleteAllItems();
  std::vector<CRssChannel*> channels;
  for (const auto& [key, channel] : m_frame.Channels()) {
    if (key != kAllChannelsTitle) channels.push_back(channel.get());
  }
  // Descending order swaps the operands instead of negating the result, which keeps equal titles
  // equal as the sort requires. Being stable, it leaves them in the map's order.
  std::stable_sort(channels.begin(), channels.end(),
                   [this](const CRssChannel* a, const CRssChannel* b) {
                     return m_descending ? b->title < a->title : a->title < b->title;
                   });
  for (CRssChannel* channel : channels) {
    const int row = list->InsertItem(list->GetItemCount(), channel->title);
    list->SetItemText(row, 1, channel->link);
    // The row holds a bare pointer to a channel the map owns. Whoever removes or replaces a
    // channel must call FillList before a row is used again.
    list->SetItemData(row, reinterpret_cast<DWORD_PTR>(channel));
  }
  if (list->GetItemCount() > 0) {
    list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
}

CRssChannel* CRssFeedManageDlg::SelectedChannel() const {
  const auto* list = static_cast<const CListCtrl*>(GetDlgItem(kList));
  const int row = list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
  // Null when no row is selected, which each caller has to check.
  return row < 0 ? nullptr : reinterpret_cast<CRssChannel*>(list->GetItemData(row));
}

// Arrives when the modal loop goes idle, so the two buttons follow the selection without handling
// each way it can change.
LRESULT CRssFeedManageDlg::OnKickIdle(WPARAM, LPARAM) {
  const bool picked = SelectedChannel() != nullptr;
  if (CWnd* edit = GetDlgItem(kEdit)) edit->EnableWindow(picked);
  if (CWnd* remove = GetDlgItem(kDelete)) remove->EnableWindow(picked);
  return 0;
}

void CRssFeedManageDlg::OnColumnClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  // Only the title column sorts; clicking it again turns the order round.
  if (reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem != 0) return;
  m_descending = !m_descending;
  FillList();
}

void CRssFeedManageDlg::OnDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  // A double click on empty space is harmless here, since OnEdit returns when nothing is selected.
  OnEdit();
}

void CRssFeedManageDlg::OnAdd() {
  // The questions and the fetch serve every message while they wait: the reader may close
  // meanwhile, and this dialog with it.
  const CWndGuard frameAlive(&m_frame);
  const CWndGuard alive(this);
  CRssFeedAddDlg add(this);
  if (StationWindows().DoModal(&add, true) != IDOK) return;
  // Checked after each wait and before any member is touched, because both objects may have been
  // destroyed meanwhile.
  if (!frameAlive.IsAlive() || !alive.IsAlive()) return;
  CRssChannelMap& channels = m_frame.Channels();
  // Compares the address as typed, apart from the trimmed ends, with the map's keys.
  if (channels.contains(add.address)) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextRssFeedKnown), LoadResText(kTextFeedCaption),
                MB_OK | MB_ICONINFORMATION, nullptr);
    return;
  }
  CString problem;
  std::unique_ptr<CRssChannel> channel = m_frame.FetchChannelNow(add.address, problem);
  if (!frameAlive.IsAlive() || !alive.IsAlive()) return;
  if (!channel) {
    XMessageBox(GetSafeHwnd(),
                LoadResText(kTextRssFeedUnreadable) + "\n" + add.address + "\n(" + problem + ")",
                LoadResText(kTextFeedCaption), MB_OK | MB_ICONWARNING, nullptr);
  } else {
    // The key is the fetched channel's link, the same one OnDelete erases by. Should an entry
    // already stand under it, the assignment destroys the old channel, and FillList then renews
    // the row pointers.
    const CString key = channel->link;
    channels[key] = std::move(channel);
    FillList();
  }
  if (CWnd* list = GetDlgItem(kList)) list->SetFocus();
}

void CRssFeedManageDlg::OnEdit() {
  CRssChannel* channel = SelectedChannel();
  if (!channel) return;
  CRssFeedEditDlg edit(this, channel->title, channel->link);
  if (StationWindows().DoModal(&edit, true) != IDOK) return;
  // The map is keyed by link, so a new title needs no change of key, but it can move the row,
  // hence the refill.
  channel->title = edit.title;
  FillList();
}

void CRssFeedManageDlg::OnDelete() {
  CRssChannel* channel = SelectedChannel();
  if (!channel) return;
  const CWndGuard frameAlive(&m_frame);
  const CWndGuard alive(this);
  // The order of the conditions matters: the guards are asked only after the box has closed, when
  // they can tell whether anything was destroyed while it was open.
  if (XMessageBox(GetSafeHwnd(), LoadResText(kTextRssDeleteChannel),
                  LoadResText(kTextRssDeleteChannelTitle), MB_YESNO | MB_ICONQUESTION,
                  nullptr) != IDYES ||
      !frameAlive.IsAlive() || !alive.IsAlive()) {
    return;
  }
  // Emptied before the erase, because the channel's items are destroyed together with it.
  if (m_frame.GetListView()) m_frame.GetListView()->Clear();
  // Erases by a copy of the link, as the original lies inside the channel being destroyed.
  // `channel` must not be used after this.
  m_frame.Channels().erase(CString(channel->link));
  FillList();
}

// --- Settings ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CRssSettingsDlg, CSettingsDialog)
ON_BN_CLICKED(CRssSettingsDlg::kDefaults, OnDefaults)
ON_BN_CLICKED(CRssSettingsDlg::kChannelFont, OnChannelFont)
ON_BN_CLICKED(CRssSettingsDlg::kItemFont, OnItemFont)
END_MESSAGE_MAP()

CRssSettingsDlg::CRssSettingsDlg(const SRssReaderSettings& current, CWnd* parent)
    : CSettingsDialog(kTemplate, parent), settings(current) {}

std::array<COLORREF*, 6> CRssSettingsDlg::Colours() {
  SRssReaderSettings& s = settings;
  // The order must match the button ids, the button objects and the automatic colours, which are
  // all walked with the same index. The pointers lead into this dialog's own copy of the settings.
  return {&s.channelText, &s.channelBg, &s.itemText, &s.itemBg, &s.pageText, &s.pageBg};
}

BOOL CRssSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const std::array<COLORREF*, 6> colours = Colours();
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    AttachColourPicker(m_buttons[i], kColourButtons[i], kRssAutomaticColours[i], *colours[i]);
  }
  m_columns.SubclassDlgItem(kColumnList, this);
  for (std::size_t i = 0; i < settings.columns.size(); ++i) {
    // OnOK reads entry n back as column n, so the list has to keep the order in which the entries
    // are added.
    const int entry = m_columns.AddString(RssColumns().Title(static_cast<int>(i)));
    m_columns.SetCheck(entry, settings.columns[i] ? 1 : 0);
  }
  if (auto* refresh = static_cast<CComboBox*>(GetDlgItem(kRefresh))) {
    for (const UINT text : kTextRssRefreshChoices) refresh->AddString(LoadResText(text));
    // Brings a stored value outside the list back to its nearest end: -1 selects the first entry
    // and 7 the last.
    refresh->SetCurSel(std::clamp(settings.refresh, 0, 4));
  }
  if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(kCacheSpin))) {
    spin->SetRange(0, kRssCacheLimitMost);
  }
  SetDlgItemInt(kCacheEdit, static_cast<UINT>(settings.cacheLimit), FALSE);
  CheckRadioButton(kBold, kItalic, settings.unreadFont == 0 ? kBold : kItalic);
  ShowFeedFontText(*this, kChannelFontText, settings.channelFont);
  ShowFeedFontText(*this, kItemFontText, settings.itemFont);
  return TRUE;
}

void CRssSettingsDlg::OnDefaults() {
  // Changes the buttons only; the colours reach `settings` in OnOK. Columns, refresh, cache limit
  // and the unread style keep what the user has set.
  for (CColourButton& button : m_buttons) button.SetColor(button.GetDefaultColor());
  // The fonts, unlike the colours, are written to `settings` at once, and only if a default font
  // is known.
  if (settings.defaultFont.has) settings.channelFont = settings.itemFont = settings.defaultFont;
  ShowFeedFontText(*this, kChannelFontText, settings.channelFont);
  ShowFeedFontText(*this, kItemFontText, settings.itemFont);
}

void CRssSettingsDlg::OnOK() {
  BOOL number = FALSE;
  // Read as signed, so "-1" arrives as -1 and fails the range check. 0 and 14 pass, 15 does not.
  const int limit = static_cast<int>(GetDlgItemInt(kCacheEdit, &number, TRUE));
  if (!number || limit < 0 || limit > kRssCacheLimitMost) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextNewsServiceLimit),
                LoadResText(kTextRssSettingsCaption), MB_OK | MB_ICONWARNING, nullptr);
    if (CWnd* edit = GetDlgItem(kCacheEdit)) edit->SetFocus();
    // Leaves before any field below is written, so a refused number changes nothing in `settings`.
    return;
  }
  const std::array<COLORREF*, 6> colours = Colours();
  for (std::size_t i = 0; i < m_buttons.size(); ++i) *colours[i] = m_buttons[i].GetColor();
  // Bounded by the list as well as by the number of columns, in case fewer entries were added.
  for (int entry = 0; entry < m_columns.GetCount() && entry < 4; ++entry) {
    settings.columns[static_cast<std::size_t>(entry)] = m_columns.GetCheck(entry) != 0;
  }
  if (const auto* refresh = static_cast<const CComboBox*>(GetDlgItem(kRefresh))) {
    // GetCurSel gives -1 when nothing is selected, which becomes the first choice.
    settings.refresh = std::max(refresh->GetCurSel(), 0);
  }
  settings.unreadFont = IsDlgButtonChecked(kItalic) == BST_CHECKED ? 1 : 0;
  settings.cacheLimit = limit;
  CDialog::OnOK();
}
