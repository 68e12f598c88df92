#pragma once
// CActLogFrame: the station's log in one of two modes, fixed when the window is made. The
// notification log lists, live, what the server marks for a trader's attention (rejects,
// price-change notices, pop-up mail); the activity log loads today's whole log of the station
// from the order server, page by page, and keeps it up to date with what is pushed.
// Each mode is a kind of its own, so a saved layout reopens the mode it saved.

#include "manager/maint/LogWindowFrame.h"

class CLogListRplyMsg;

class CActLogFrame : public CLogWindowFrame {
  DECLARE_DYNAMIC(CActLogFrame)

 public:
  ~CActLogFrame() override;

  bool IsNotificationMode() const override { return m_notification; }

  // Asks the order server for the page of entries after `startId` in the view's direction;
  // nothing in notification mode or without a main connection.
  void RequestLogPage(int startId);
  void OnLogListReply(CLogListRplyMsg& reply);
  // Requests sent since the window opened.
  int GetPagesRequested() const { return m_pagesRequested; }

  // ---- CBaseFrame
  void OnFrameReady() override;
  void OnStartupComplete() override;
  void OnUpdateMsg(CBaseMsg* msg, void* context) override;
  void OnReplyMsg(CBaseMsg* msg) override;
  void SetWindowTitle(const CString& text) override;

 protected:
  CActLogFrame(int kind, const char* section, bool notification);
  std::span<const MsgTypes> LineTypes() const override;

 private:
  bool m_notification;
  int m_pagesRequested = 0;
};

class CNotifLogFrame : public CActLogFrame {
  DECLARE_DYNCREATE(CNotifLogFrame)

 public:
  static constexpr int kKind = 143;
  static constexpr UINT kTemplate = 252;
  CNotifLogFrame();
};

class CActivityLogFrame : public CActLogFrame {
  DECLARE_DYNCREATE(CActivityLogFrame)

 public:
  static constexpr int kKind = 107;
  static constexpr UINT kTemplate = 252;
  CActivityLogFrame();
};
