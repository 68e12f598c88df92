#pragma once
// The window model on screen. One frameless Qt window for each visible top-level model window
// (frames, dialogs and popups such as dropped combo lists and tool tips), placed, stacked, shown
// and activated as the model says; its picture is the model's frame, client and child pictures
// composed in z-order. The user's keys, characters, mouse and wheel go back through the model's
// input injection. The model stays authoritative: the presenter keeps nothing but the pixels on
// screen, and names model windows only by their handles, which die with the windows.
//
// Needs a QApplication and the thread's CMsgLoop; one presenter at a time.

#include <QImage>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/loop/Handle.h"

class QWidget;
class CDragImageWindow;
class CQtDialogService;
class CQtLoopBridge;
class CQtPictureService;
class CQtPrintService;
class Replayer;
class PictureStore;

class CPresenter {
 public:
  struct Options {
    // The folder the language pack's picture files are relative to; empty: the English pack's.
    std::string packFolder;
    // The desktop's screens and work areas become the model's.
    bool adoptScreens = true;
    // Qt's message boxes, menus, common dialogs, printing, clipboard and drops serve the model.
    bool installServices = true;
    // Where documents printed to the PDF printer go; empty: the working folder.
    std::string pdfFolder;
    // Whether a window manager keeps minimised windows and gives them back; unset: as the
    // display says (never on Qt's offscreen platform).
    std::optional<bool> windowManager;
  };

  CPresenter();
  explicit CPresenter(Options options);
  ~CPresenter();
  CPresenter(const CPresenter&) = delete;
  CPresenter& operator=(const CPresenter&) = delete;

  // Whether a Qt platform can show windows here: a display, or a platform named explicitly.
  static bool DisplayAvailable();
  // Before the Qt application is made: on a Wayland desktop with X11 compatibility, the X11
  // platform, since Wayland refuses the window positions the station keeps.
  static void PreferX11OnWayland();
  // The presenter of this process, while there is one.
  static CPresenter* Current();

  // Runs what is due now: the model's pending paints, then every window brought up to date.
  // Also runs by itself once per frame after the model changed.
  void Refresh();

  // The model's active window takes the keyboard back at the next frame, whoever has it now: a
  // question of Qt's own that ends leaves it to the display, which without a window manager
  // gives it to whatever is under the pointer.
  void ReclaimKeyboard();

  // The Qt window of a top-level model window, while it is shown; null otherwise.
  QWidget* WidgetOf(HWND top) const;
  // The model window a Qt window shows; null when it shows none (or the window is gone).
  HWND WindowOf(const QWidget* widget) const;
  // What a top-level window shows on screen, as Qt paints it.
  QImage Screenshot(HWND top);

  // The window that shows the model's drag image (hidden while there is none).
  CDragImageWindow& DragImage();
  CQtLoopBridge& Bridge();
  Replayer& Painter();
  PictureStore& Pictures();
  // The installed services; null when the presenter was made without them.
  CQtDialogService* Dialogs();
  CQtPrintService* Printing();
  // What writes pictures to files; installed with the services, or by a test itself.
  CQtPictureService* PictureFiles();
  // How many times a window's picture has been composed anew (for tests and benchmarks).
  std::uint64_t Composes() const;

  class Impl;

 private:
  std::unique_ptr<Impl> m_impl;
};
