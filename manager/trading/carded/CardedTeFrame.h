#pragma once
// CCardedTeFrame: the carded trade-entry window. It routes the quote snapshot and the order
// server's trade-maintenance answers to its form, CCardedTeView, and keeps its place in its
// section of the layout file ("CardedTe-%d"; "CardedTe-0" is the template new windows start from).

#include "manager/core/frame/BaseFrame.h"

class CBaseMsg;
class CCardedTeView;

class CCardedTeFrame : public CBaseFrame {
  DECLARE_DYNCREATE(CCardedTeFrame)

 public:
  static constexpr int kKind = 138;
  static constexpr UINT kTemplate = 415;

  CCardedTeFrame();
  ~CCardedTeFrame() override;

  void OnFrameReady() override;
  void OnReplyMsg(CBaseMsg* msg) override;
  void SaveInstance(int number) override;
  void SaveSettings() override;

  CCardedTeView* GetView() const;
  // Asks for one quote snapshot of `symbol`, or ends its subscription.
  void RequestQuote(const CString& symbol, bool subscribe);
  void SaveWindowPos();

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void OnClose();

  bool m_firstOfKind = true;

  DECLARE_MESSAGE_MAP()
};
