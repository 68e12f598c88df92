#pragma once
// The window set as a window or dialog sees it: the main window, modal runs, the open windows and
// their numbers, opening another window, the keys every ticket shares, the layout file windows
// keep their sections in. The central object answers it (StationWindows() while one exists), so a
// window reaches this rather than the whole station.

#include <cstdint>
#include <vector>

#include "manager/core/session/WindowArgs.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/loop/Handle.h"

class CBaseFrame;
class CComboBox;
class CDialog;
class CDocTemplate;
class CEdit;
class CHotKeyRow;
class CListBox;
class CMainFrame;
class CPriceEdit;
class CPropertySheet;
class CWnd;
struct MSG;

class CStationWindows {
 public:
  virtual ~CStationWindows() = default;

  virtual CMainFrame* GetMainWindow() const = 0;
  virtual HWND GetMainWnd() const = 0;
  virtual CWnd* GetMainOwner() const = 0;
  virtual CString GetLayoutFileName() const = 0;
  // Runs a dialog or sheet modally over every frame (disable: the frames are disabled meanwhile).
  virtual std::intptr_t DoModal(CDialog* dialog, bool disable) = 0;
  virtual std::intptr_t DoModalSheet(CPropertySheet* sheet) = 0;
  // Lets queued work and paints run while a caller waits.
  virtual void RunIdleOnce() = 0;

  virtual std::vector<CBaseFrame*>& GetFrameList() = 0;
  virtual int CountWindows(int kind) const = 0;
  virtual CBaseFrame* FindFrameOfKind(int kind) const = 0;
  virtual CBaseFrame* FindFrameByWireId(int wireId) const = 0;
  virtual int GetInstanceNumber(int kind) const = 0;
  virtual int GetLinkGroup() const = 0;
  // The arguments of the window being opened now (null outside an opening).
  virtual const SWindowArgs* GetOpeningArgs() const = 0;
  virtual CDocTemplate* GetKindTemplate(int kind) const = 0;
  virtual bool IsMailBlinkOn() const = 0;
  virtual bool IsLadderDisplay() const = 0;
  virtual const CString& GetMonitorSection() const = 0;
  virtual void SetMonitorSection(const CString& section) = 0;

  virtual bool OpenWindowOfKind(int kind) = 0;
  virtual CBaseFrame* OpenKindWindow(int kind, SWindowArgs args) = 0;
  virtual CBaseFrame* OpenLevelOneWindow(const SWindowArgs& args = {}) = 0;
  virtual CBaseFrame* OpenLevelTwoWindow(const SWindowArgs& args = {}) = 0;
  virtual CBaseFrame* OpenStockWatchWindow(int number = 0) = 0;
  virtual CBaseFrame* OpenTasWindow(const CString& symbol = {}, bool link = false) = 0;
  virtual CBaseFrame* OpenPositionSummaryWindow(const SWindowArgs& args = {}) = 0;
  virtual CBaseFrame* OpenMailWindow(int number = 0) = 0;
  virtual CBaseFrame* OpenTraderListWindow() = 0;
  virtual CBaseFrame* OpenTradeMaintWindow(int number = 0, const CString& text = {},
                                           int value = 0) = 0;
  virtual CBaseFrame* OpenOrderMaintWindow(int number = 0, const CString& text = {},
                                           int value = 0) = 0;
  virtual CBaseFrame* OpenClockWindow(int number = 0) = 0;
  virtual CBaseFrame* OpenAcctListWindow() = 0;
  virtual CBaseFrame* OpenNewsWindow(const CString& symbol = {}) = 0;
  virtual CBaseFrame* OpenMdxWindow(const CString& text = {}) = 0;
  virtual CBaseFrame* OpenMiniOeWindow(const CString& symbol = {}, const CString& account = {}) = 0;
  virtual CBaseFrame* OpenFunDataWindow() = 0;
  virtual CBaseFrame* OpenTopTenWindow() = 0;
  virtual CBaseFrame* OpenTradeSumWindow() = 0;
  virtual CBaseFrame* OpenDomeWindow(const SWindowArgs& args = {}) = 0;
  virtual CBaseFrame* OpenLoeWindow(const CString& listName = {},
                                    const std::vector<CString>& symbols = {}) = 0;
  virtual CBaseFrame* OpenCardedTeWindow() = 0;
  virtual CBaseFrame* OpenOptionsChainWindow(const CString& symbol = {}) = 0;
  virtual CBaseFrame* OpenOptionsOeWindow(const SWindowArgs& args = {}) = 0;
  virtual CBaseFrame* OpenAmWindow() = 0;
  virtual CBaseFrame* OpenActLogWindow(int number = 0, bool notification = true) = 0;
  virtual CBaseFrame* OpenOptionsRiskWindow(const CString& text = {}) = 0;
  virtual CBaseFrame* OpenGroupRiskWindow() = 0;
  virtual CBaseFrame* OpenLocateWindow(int first = 0, int second = 0) = 0;
  virtual CBaseFrame* OpenRssFeedWindow() = 0;
  virtual CBaseFrame* OpenBobWindow() = 0;
  virtual CBaseFrame* OpenSingleMonitorWindow(const CString& first = {}, const CString& second = {},
                                              char instrument = 0) = 0;
  virtual CBaseFrame* OpenImbMonWindow() = 0;
  virtual CBaseFrame* OpenSeekingAlphaWindow() = 0;
  virtual CBaseFrame* OpenScannerWindow(bool link = false) = 0;
  virtual CBaseFrame* OpenChartWindow(const CString& symbol = {}, bool link = false) = 0;
  virtual CBaseFrame* OpenOrderHistoryWindow(const SWindowArgs& args = {}) = 0;
  virtual void StartChartProgram(bool withGroup, const CString& symbol) = 0;

  // The keys and lists every ticket shares.
  virtual void DoWindowHotKey(const CHotKeyRow& row, CBaseFrame* frame) = 0;
  virtual bool TranslateNumpadKey(const MSG& msg, CEdit* edit) = 0;
  virtual void HandleQtyFieldKey(const MSG& msg, CEdit* qtyEdit, CPriceEdit* priceEdit,
                                 CBaseFrame* frame, CComboBox* keyCombo, CEdit* keyEdit,
                                 int positionQty, CComboBox* displayQty) = 0;
  virtual void FillBracketedNameCombo(CComboBox* combo, char instrument) = 0;
  virtual CString GetNextListEntry(const CString& text) const = 0;
  virtual CString GetPrevListEntry(const CString& text) const = 0;

  // The display name of a window kind, and its document template (0 for a kind without one).
  static CString FrameKindName(int kind);
  static UINT KindTemplateId(int kind);
  // The name of a key combination (flags 1 Shift, 2 Ctrl, 4 Alt, 8 extended).
  static CString HotKeyText(UINT flags, UINT virtualKey);
  // A most-recent-first list: the text goes to the top and is selected.
  static void ComboMoveToTop(CComboBox* combo, const CString& text);
  static void SetListBoxExtent(CListBox* list);

 protected:
  CStationWindows() = default;
  CStationWindows(const CStationWindows&) = default;
  CStationWindows& operator=(const CStationWindows&) = default;
};
