#pragma once
// CAoeFrame: the advanced order-entry window (kind 137, one instance, section "Aoe-0"). A
// two-row splitter holds the staged orders above and the live orders below; the frame keeps the
// window's settings, routes the order updates and the echoes of its orders to its panes, opens
// the strategy's parameter dialog for a row, the settings sheet and the destination chooser.

#include <set>

#include "manager/core/frame/BaseFrame.h"
#include "platform/ui/bars/SplitterWnd.h"

class CAoeGridView;
class CAoeOrderView;
class CAoeStagedView;
struct CAoeRowData;

class CAoeFrame : public CBaseFrame {
  DECLARE_DYNCREATE(CAoeFrame)

 public:
  static constexpr int kKind = 137;
  static constexpr UINT kTemplate = 352;
  static constexpr UINT kCmdToggleMenu = 32804;
  static constexpr UINT kCmdSettings = 33113;
  static constexpr UINT kCmdDestinations = 33114;
  static constexpr UINT kCmdSendToOrderWindow = 32851;
  static constexpr const char* kSection = "Aoe-0";
  static constexpr const char* kDefaultPlace = "50 50 670 630";

  CAoeFrame();
  ~CAoeFrame() override;

  CAoeStagedView* GetStagedView() const { return m_staged; }
  CAoeOrderView* GetOrderView() const { return m_orders; }

  // The section's settings into the frame and both panes, their layouts applied and the staged
  // orders of the file loaded; once both panes stand.
  void LoadSettings();
  void SaveSettings() override;
  void SavePlacement();
  void RegisterAccounts(bool on);
  void RequestQuotes(bool subscribe, const std::set<CString>& symbols);
  // The strategy's parameter dialog for a row: its answer, 0 when the strategy has none.
  INT_PTR EditAlgoParameters(int row, CAoeGridView& view, CAoeRowData* data);

  // ---- CBaseFrame
  void OnFrameReady() override;
  void OnUpdateMsg(CBaseMsg* msg, void* context) override;
  void OnReplyMsg(CBaseMsg* msg) override;
  void SaveInstance(int number) override;
  void OnSettingsChanged(const SSettingsChange& change) override;
  void OnOrderListLoaded(char instrument) override;
  void OnAccountsLoaded() override;
  void OnStartupComplete() override;
  void OnDestinationsChanged() override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, CmdHandlerInfo* handlerInfo) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  int OnCreate(LPCREATESTRUCT cs);
  void OnClose();
  void OnSysCommand(UINT id, LPARAM lParam);
  void OnToggleMenu();
  void OnUpdateToggleMenu(CCmdUI* cmd);
  void OnSettings();
  void OnDestinations();
  void OnSendToOrders();

  CSplitterWnd m_splitter;
  CAoeStagedView* m_staged = nullptr;
  CAoeOrderView* m_orders = nullptr;
  bool m_showTitle = true;
  bool m_showMenu = true;
  bool m_loaded = false;

  DECLARE_MESSAGE_MAP()
};
