#pragma once
// CLoeFrame: the list order entry's window. It places itself from its layout section ("Loe-%d";
// "Loe-0" is the template new windows start from), routes quotes, order updates and the server's
// acknowledgements to its form, and turns the arrow keys and the send keys into the list's
// steps. The form, CLoeView, holds the rows and does the order work.

#include <vector>

#include "manager/core/frame/BaseFrame.h"
#include "platform/base/String.h"

class CBaseMsg;
class CLoeView;

class CLoeFrame : public CBaseFrame {
  DECLARE_DYNCREATE(CLoeFrame)

 public:
  static constexpr int kKind = 136;
  static constexpr UINT kTemplate = 343;
  static constexpr int kDefaultWidth = 282;
  static constexpr int kDefaultHeight = 402;

  CLoeFrame();
  ~CLoeFrame() override;

  // ---- CBaseFrame
  void OnOpenArgs(const SWindowArgs& args) override;
  void OnFrameReady() override;
  void LoadInstance(int number) override;
  void RefreshView() override;
  void OnUpdateMsg(CBaseMsg* msg, void* context) override;
  void OnReplyMsg(CBaseMsg* msg) override;
  void OnFastTimer2() override;
  void OnDestinationsChanged() override;
  void OnStationConfig() override;
  void OnSettingsChanged(const SSettingsChange& change) override;
  void SaveInstance(int number) override;
  void SaveSettings() override;

  // The list's keys, ahead of the form's dialog keys: Enter in the symbol field adds a row; the
  // send keys send every ticked row; the arrow keys step quantities and prices while the grid or
  // a button has the focus. False for any other key.
  bool TranslateListKeys(const MSG& msg);
  CLoeView* GetView() const;
  // "WindowPos" of the window's own section and of the template section.
  void SaveWindowPos();

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(LPCREATESTRUCT cs);
  void OnClose();
  void OnToggleMenuBar();
  void OnUpdateToggleMenuBar(CCmdUI* cmd);
  void RegisterForUpdates(bool on);
  bool HandleArrowKey(const MSG& msg);

  CString m_side;
  std::vector<CString> m_symbols;
  bool m_restored = false;
  bool m_showTitle = true;
  bool m_showMenu = true;

  DECLARE_MESSAGE_MAP()
};
