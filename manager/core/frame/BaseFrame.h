#pragma once
// CBaseFrame: the base of every window frame of Rudorar. A frame has a window kind (101 to 163),
// a number that names it on the wire, a settings section of its own and a link group. The main
// loop pushes updates and replies to it, the main frame's timers call its periodic and fast
// operations, and the frame hub calls its event operations.
//
// A window's identity on the wire (the SourceThreadId of a request it sends, the VezNo of an
// order) is its wire id: a number handed out once per frame and never reused, looked up in the
// list of live frames when the reply comes back. It is never an address.
//
// Each frame adds itself to the central object's frame list when created and removes itself in
// its destructor, so a reply or an update never reaches a frame that is gone.

#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "manager/admin/SettingsChange.h"
#include "manager/core/cache/UpdateTarget.h"
#include "platform/base/String.h"
#include "platform/ui/frames/FrameWnd.h"

class CBaseMsg;
class COrvStatusBar;
class CSettingsSection;
class CDataSocket;
class CQuoteRplyMsg;
class CItemInfo;
class CMasterGroup;
class CSingleLineCaption;
class CSpreadInfo;
struct SWindowArgs;

// What a frame accepts of the place it saved ("WindowPos": left top right bottom).
struct SWindowPlaceRules {
  // A smaller saved size is raised to this.
  CSize minimum{INT_MIN, INT_MIN};
  // A saved rectangle without width or height is no place.
  bool needsArea = false;
  // A saved width or height above this is no place (0: any).
  int largest = 0;
};

class CBaseFrame : public CFrameWnd, public CUpdateTarget {
  DECLARE_DYNAMIC(CBaseFrame)

 public:
  // The periods of the one-second tick a frame asks for (its hook flags).
  enum PeriodicFlags : DWORD {
    kTimer1s = 0x002,
    kTimer2s = 0x004,
    kTimer5s = 0x008,
    kTimer10s = 0x010,
    kTimer15s = 0x020,
    kTimer20s = 0x040,
    kTimer30s = 0x080,
    kTimer60s = 0x100,
    kTimer300s = 0x200,
  };
  // Wire ids start above every thread id the system hands out, so a reply to a window is never
  // taken for a reply to a local program's thread.
  static constexpr int kFirstWireId = 0x40000000;

  explicit CBaseFrame(int kind = 0);
  ~CBaseFrame() override;

  int GetKind() const { return m_kind; }
  int GetWireId() const { return m_wireId; }
  // A number for a window that is not a CBaseFrame (the main frame): same range, never reused.
  static int NextWireId();

  int GetLinkGroup() const { return m_linkGroup; }
  // Joins a link group (0: none) and shows it in the caption.
  void SetLinkGroup(int group);
  // The frame's settings section in the layout file ("Loe-3" and the like).
  const CString& GetSection() const { return m_section; }
  void SetSection(const CString& section) { m_section = section; }
  // The section of instance `number` of the kind saved as `name` ("Dome-3"); number 0 is the
  // template new windows of the kind start from.
  static CString InstanceSection(const CString& name, int number);
  void SetInstanceSection(const CString& name, int number) {
    m_section = InstanceSection(name, number);
  }
  // That section in the layout file (the central object must be there).
  CSettingsSection OwnSection() const;
  // The symbol a saved window kept under "Symbol" in its own section, at most 255 characters;
  // empty for its kind's template section ("...-0") and without the central object.
  CString SavedSymbol() const;

  // The rectangle in `text` when it is a place under `rules`.
  static std::optional<CRect> ParseSavedPlace(const CString& text, const SWindowPlaceRules& rules);
  // Sizes the window about to be made from the "WindowPos" saved in `section` of `file`, and
  // places it there too unless it is a further window opened on its kind's defaults (section
  // "...-0", `firstOfKind` false): those take the size, not the place. False, `cs` untouched,
  // when no place was saved.
  static bool TakeSavedPlace(CREATESTRUCT& cs, const CString& file, const CString& section,
                             bool firstOfKind, const SWindowPlaceRules& rules = {});
  // Whether a window of `section` opens at its saved place, not only with its saved size.
  static bool OpensAtSavedPlace(const CString& section, bool firstOfKind);

  // A message pushed to the frame for a symbol and type it registered for; the context is the
  // quote record for quote messages, the receiving connection otherwise. The message stays the
  // sender's: a frame that needs the data later copies it.
  void OnUpdateMsg(CBaseMsg* msg, void* context) override;
  CBaseFrame* TargetFrame() override { return this; }
  int TargetWireId() const override { return m_wireId; }
  // A reply to a request the frame sent (its wire id came back as DestThreadId).
  virtual void OnReplyMsg(CBaseMsg* msg);
  // What the open operation hands the new window (its symbol, texts, numbers and link).
  virtual void OnOpenArgs(const SWindowArgs& args);
  // The frame is shown and its settings are loaded.
  virtual void OnFrameReady();
  // The session ended: the frame drops what belongs to the logged-in station.
  virtual void OnLoggedOut();
  // The quote side came up again: the frame asks for what it shows afresh.
  virtual void RefreshView();
  // The window's title: the document's title becomes `text` and the caption is rebuilt with the
  // group mark and the session's marks.
  virtual void SetWindowTitle(const CString& text);
  // A saved window of this kind is being reopened as instance `number` (its settings section's
  // number); the frame may read what that instance saved.
  virtual void LoadInstance(int number);
  // The cache's quote records lost their live marks (a new login is on its way).
  virtual void OnCacheReset();
  // The cache's quote records were refreshed, or dropped; a spread the frame shows changed.
  virtual void OnQuoteRecordsUpdated();
  virtual void OnQuoteRecordsRemoved();
  virtual void OnSpreadChanged(CSpreadInfo* spread);
  // The positions' events: a new underlying holder, one recalculation of every account done, a
  // master group created or changed ('A') or about to be deleted ('D'), the groups loaded.
  virtual void OnItemInfoChanged(CItemInfo* holder);
  virtual void OnAccountsRecalculated();
  // In OnAccountsRecalculated: false when the cycle changed nothing a window shows of positions
  // (CPositionStore::CycleMoved), so that what the window painted still stands.
  static bool PositionsMoved();
  virtual void OnMasterGroupChanged(const CString& name, CMasterGroup* group, char action);
  virtual void OnMasterGroupsLoaded();
  // A class's order list, or trade list, has come in complete (its last page was short).
  virtual void OnOrderListLoaded(char instrument);
  virtual void OnTradeListLoaded(char instrument);

  // The hub's broadcasts of session events (every base body does nothing).
  virtual void OnAccountsLoaded();
  virtual void OnAccountsReset();
  virtual void OnStartupComplete();
  virtual void OnBrokerCodesChanged();
  virtual void OnChangeOrderRequest();
  virtual void OnChangeOrderRequestAlt();
  virtual void OnSelectMonitorTab();
  virtual void OnInterestRatesChanged(const std::map<CString, double>& rates);
  virtual void OnEcnListChanged(const std::vector<CString>& list);
  // A quote feed went up or down (`quoteId` names it); windows showing its data follow.
  virtual void OnQuoteStatus(const CString& quoteId, bool up);
  virtual void OnDestinationsChanged();
  virtual void OnCommissionRatesChanged();
  // The order server sent the station's configuration (its features may have changed).
  virtual void OnStationConfig();
  // The mail mark blinked: shown in the pane SetMailPane named (no pane: nothing).
  virtual void OnMailIndicatorChanged();
  // The program-wide settings changed; `change` says which order-entry defaults to take over.
  virtual void OnSettingsChanged(const SSettingsChange& change);
  virtual void OnServerTimeOffsetChanged();
  virtual void OnTimeZoneOffsetChanged();
  // Another window of this kind changed the list the kind shares.
  virtual void OnSharedListChanged();
  // The caption is rebuilt (its title marks may have changed).
  virtual void UpdateCaption();
  // The title with the session's marks in front (the demo notice, then the mode notice unless
  // `modeNotice` is false), each taken out first where it stood.
  static CString WithTitleMarks(CString title, bool modeNotice = true);
  // Whether the caption carries the mode notice; the order maintenance window shows only the
  // demo notice.
  virtual bool ShowsModeNotice() const { return true; }
  // An order window's title for its symbol: "name [symbol-account]", or "[symbol-account] name"
  // with the program's "SymOnLeft"; the account only with "AcctInTitle". Trimmed.
  static CString SymbolTitle(const CString& symbol, const CString& name, const CString& account);
  // A quote request the hub answered from the cache, after OnReplyMsg.
  virtual void OnQuoteReply(CQuoteRplyMsg* reply);
  // Link mode started; the frame whose link is pending joins the new group.
  virtual void OnBeginLinkMode(const CString& symbol, const CString& text);
  // A symbol chosen in a linked window; the frame compares the group with its own.
  virtual void OnLinkSymbol(const CString& symbol, const CString& second, int group, bool side,
                            double price, int size);
  // A symbol for the order-target window.
  virtual void OnSendToOrderWindow(CDataSocket* source, CBaseFrame* sourceFrame,
                                   const CString& symbol);
  // Another window stays on top, or is the order target, now.
  virtual void ClearTopmost();
  virtual void ClearOrderTarget();
  // Brought to the front (restored when minimised) as the next window of a link group; when it
  // is still the active window half a second later (timer 11, one shot), its symbol goes to the
  // group.
  static constexpr UINT_PTR kLinkStepTimer = 11;
  static constexpr UINT kLinkStepDelayMs = 500;
  virtual void FlashActivate();
  // The symbol the window shows, which stepping to it hands to its link group (none: nothing).
  virtual CString GetLinkStepSymbol() const { return CString(); }
  // Restored when minimised, raised and activated.
  void BringToFront();
  // Key presses go through the hot keys' accelerators first (first presses only); the command
  // goes to the window HotKeyTarget names.
  BOOL PreTranslateMessage(MSG* msg) override;
  // Offers a key press (not an auto-repeat) to the station's hot keys; true when one took it.
  bool TranslateHotKey(MSG* msg);
  virtual HWND HotKeyTarget() { return m_hWnd; }

  // What the hub's walks read of a frame.
  bool IsTabStop() const { return m_tabStop; }
  void SetTabStop(bool on) { m_tabStop = on; }
  bool IsLinkPending() const { return m_linkPending; }
  void SetLinkPending(bool on) { m_linkPending = on; }
  // Link mode started from this window (a running one ends first), with the link cursor; and
  // that cursor over the window while link mode runs (false when it does not).
  void StartLinkMode(const CString& symbol);
  bool ShowLinkCursor();
  static constexpr UINT kLinkCursor = 250;
  bool IsTopmost() const { return m_topmost; }
  void SetTopmost(bool on) { m_topmost = on; }
  bool IsOrderTarget() const { return m_orderTarget; }
  void SetOrderTarget(bool on) { m_orderTarget = on; }
  // Where the last order ticket this window opened stood when it closed (-1, -1: none yet); the
  // next one opens there.
  CPoint GetTicketPlace() const { return m_ticketPlace; }
  void SetTicketPlace(CPoint place) { m_ticketPlace = place; }
  // The Enter key of the frame's symbol box: loads a newly typed symbol, or sends the order
  // when the symbol is unchanged.
  virtual void ApplySymbolEntry();
  // Whether the frame's symbol box holds a symbol the frame shows (the price keys step then).
  virtual bool IsValidSymbolEntry();
  // Asked before a key steps the frame's price field: the frame may first turn a price word into
  // something the key can step. False leaves the price alone. The base asks IsValidSymbolEntry.
  virtual bool PreparePriceStep();

  // The periods of the one-second tick the frame takes (PeriodicFlags).
  DWORD GetPeriodicFlags() const { return m_periodicFlags; }
  void SetPeriodicFlags(DWORD flags) { m_periodicFlags = flags; }
  // The one-second tick's periods the frame asked for, each called in this order within a tick.
  virtual void OnTimer1s();
  virtual void OnTimer2s();
  virtual void OnTimer5s();
  virtual void OnTimer10s();
  virtual void OnTimer15s();
  virtual void OnTimer20s();
  virtual void OnTimer30s();
  virtual void OnTimer60s();
  virtual void OnTimer300s();
  // Every 125 ms for frames on the fast list, every 250 ms for those on the second one.
  virtual void OnFastTimer();
  virtual void OnFastTimer2();

  // Saves the frame's settings in its kind's section under `number`.
  virtual void SaveInstance(int number);
  // Saves the settings into the frame's own section (a close that saves).
  virtual void SaveSettings();
  // Saves under `number`, then closes. A close asked for while the save runs is ignored; the
  // window closes once the save is done, without saving again.
  void SaveInstanceAndClose(int number);
  // Closes without saving anything.
  void CloseWithoutSaving();
  bool WillSaveOnClose() const { return m_saveOnClose; }
  bool IsSavingInProgress() const { return m_savingInProgress; }

  // The icon of a window kind in the language pack (0: none, the template's stays).
  static int GetIconResourceId(int kind);
  // Places the window in the topmost band or back in the normal one, as always-on-top says.
  void ApplyTopmost();
  // The order-target icon while the frame is the order target, else its kind's icon.
  void UpdateSmallIcon();
  // With several instances running, the caption in this instance's colours tells them apart:
  // installed on the first call, recoloured and repainted on later ones.
  void ShowInstanceCaption();
  // The caption ShowInstanceCaption installed, or null.
  CSingleLineCaption* GetCustomCaption() const { return m_caption.get(); }

 protected:
  // The main window: a frame that is not on the frame list itself.
  struct SUnlisted {};
  CBaseFrame(int kind, SUnlisted);
  // Creates and shows the window from its document template; FALSE when it could not be made
  // (the frame may then be gone with its window).
  BOOL CreateKindWindow(UINT templateId);

  bool m_saveOnClose = true;

  // The status bar pane that shows the mail mark, and whose double click opens the mail. The
  // bar stays the frame's own; it is named once it is made.
  void SetMailPane(COrvStatusBar* bar, int pane) {
    m_mailBar = bar;
    m_mailPane = pane;
  }
  int MailPane() const { return m_mailPane; }
  // A double click at `point` (client coordinates) on the shown mail pane opens the mail; false
  // when it was elsewhere or no mail pane was named.
  bool OpenMailAt(CPoint point);

  // The caption names the window before its title ("Order Monitor - DEMO"), for windows whose
  // title alone would not tell one kind from another.
  void NameWindowInCaption() { m_nameInCaption = true; }
  void OnUpdateFrameTitle(BOOL addToTitle) override;

  // A click into the window, or an activation from another program while the session has armed
  // it, brings every other window back behind this one when "BringToFront" is on.
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  void OnTimer(UINT_PTR id);
  // The commands every frame answers (its menu and system menu).
  void OnClose();
  void OnMinimizeAll();
  void OnRestoreAll();
  void OnCancelLinkMode();
  void OnUpdateCancelLinkMode(CCmdUI* cmd);
  void OnUpdateLinkWindows(CCmdUI* cmd);
  void OnJoinLinkGroup();
  void OnLeaveLinkGroup();
  void OnUpdateLeaveLinkGroup(CCmdUI* cmd);
  void OnPostClose();
  // Takes the menu bar away, or puts menu `menuId` back; false when it could not be loaded.
  bool ToggleMenuBar(UINT menuId);

  void OnToggleTitleBar();
  void OnUpdateTitleBar(CCmdUI* cmd);
  void OnToggleTopmost();
  void OnUpdateTopmost(CCmdUI* cmd);
  void OnToggleOrderTarget();
  void OnUpdateOrderTarget(CCmdUI* cmd);
  void OnToggleTabStop();
  void OnUpdateTabStop(CCmdUI* cmd);
  void OnSystemCommand(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  bool m_savingInProgress = false;
  bool m_nameInCaption = false;
  const int m_kind;
  const int m_wireId;
  const bool m_listed = true;
  int m_linkGroup = 0;
  DWORD m_periodicFlags = 0;
  bool m_tabStop = false;
  bool m_linkPending = false;
  std::unique_ptr<CSingleLineCaption> m_caption;
  bool m_topmost = false;
  bool m_orderTarget = false;
  // The small icons UpdateSmallIcon shows: the kind's and the order target's mark.
  HICON m_kindIcon = nullptr;
  HICON m_targetIcon = nullptr;
  CPoint m_ticketPlace{-1, -1};
  CString m_section;
  COrvStatusBar* m_mailBar = nullptr;
  int m_mailPane = -1;
};

// Ends link mode (the frames' Escape and their cancel command) and puts the arrow back in place of
// the link cursor.
void CancelLinkMode();
