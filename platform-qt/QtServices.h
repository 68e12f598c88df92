#pragma once
// The model's services answered with Qt: message boxes (with the remembered answer), popup
// menus built from the model's menus after their update, the file, folder, font, colour and
// print dialogs, printing to PDF files or the desktop's printers with previews, the clipboard
// mirrored both ways, drops from other programs, and the drag loop left to the user's mouse.
// Every Qt loop they run keeps the model's loop going; a dialog whose owner window goes while
// it is open ends as cancelled.

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/core/DialogService.h"
#include "platform/ui/core/ModelObserver.h"
#include "platform/ui/draw/PictureService.h"
#include "platform/ui/services/DragDrop.h"
#include "platform/ui/services/PrintService.h"

class CQtLoopBridge;
class CPresenter;
class FormatData;
class QDialog;
class QMimeData;
class QWidget;
class Replayer;

// The printer that writes PDF files instead of paper.
constexpr const char* kPdfPrinterName = "PDF";

class CQtDialogService : public DialogService {
 public:
  CQtDialogService(CPresenter& presenter, CQtLoopBridge& bridge);

  int MessageBox(const MessageBoxRequest& request) override;
  UINT TrackPopupMenu(const PopupMenuRequest& request) override;
  void OnModalLoopStarted(HWND) override {}
  bool CommonDialog(const CommonDialogRequest& request, CommonDialogAnswer& answer) override;
  // Every dialog and menu open ends unanswered.
  void EndOpenQuestions() override;

  // A window went: the Qt dialogs it owned end as cancelled.
  void OwnerGone(HWND hwnd);
  // The dialog open now, innermost first; null when none (for tests).
  QDialog* OpenDialog() const;

 private:
  // Runs `dialog` modally for `owner`; false when it was cancelled or its owner went.
  bool Run(QDialog& dialog, HWND owner);
  QWidget* ParentFor(HWND owner) const;

  CPresenter& m_presenter;
  CQtLoopBridge& m_bridge;
  std::vector<std::pair<CString, int>> m_remembered;
  std::vector<std::pair<HWND, QPointer<QDialog>>> m_open;
  std::vector<QDialog*> m_unanswered;  // ended by the model, not by the user
};

class CQtPrintService : public PrintService {
 public:
  // PDF documents are written into `pdfFolder`.
  CQtPrintService(Replayer& replayer, std::string pdfFolder);

  std::vector<PrinterInfo> Printers() const override;
  PrinterInfo DefaultPrinter() const override;
  void SetDefaultPrinter(const CString& name) override;
  void OnDocument(PrintedDocument document) override;

  // Writes the document's pages to a PDF file; false when it cannot be written.
  bool WritePdf(const PrintedDocument& document, const QString& path);
  // Where the last PDF went (for tests and the log); empty before any.
  const QString& LastPdf() const { return m_lastPdf; }

 private:
  void RenderPages(const PrintedDocument& document, class QPagedPaintDevice& device);

  Replayer& m_replayer;
  std::string m_pdfFolder;
  CString m_default = kPdfPrinterName;
  QString m_lastPdf;
};

// Pictures the model draws, painted as windows are and written as Windows bitmaps.
class CQtPictureService : public PictureService {
 public:
  explicit CQtPictureService(Replayer& replayer) : m_replayer(replayer) {}
  bool SaveBitmap(std::shared_ptr<const DisplayList> picture, CSize size,
                  const CString& path) override;

 private:
  Replayer& m_replayer;
};

// The drag loop is the model's own: the user's mouse moves and releases end it.
class CQtDragDropService : public DragDropService {
 public:
  void OnDragStarted(HWND) override {}
};

// Data dropped from another program, in the model's formats: text as UTF-16 and as bytes.
FormatData FormatDataFromMime(const QMimeData& mime);

// The model's clipboard and the desktop's kept the same: what the model copies goes to the
// desktop, and text other programs copy comes into the model within its bound.
class CQtClipboardMirror : public ModelObserver {
 public:
  CQtClipboardMirror();
  ~CQtClipboardMirror() override;
  CQtClipboardMirror(const CQtClipboardMirror&) = delete;
  CQtClipboardMirror& operator=(const CQtClipboardMirror&) = delete;

  void OnClipboardChanged() override;
  // Takes the desktop's text into the model (Qt calls it when the desktop's clipboard changes).
  void FromDesktop();

 private:
  bool m_busy = false;
  QMetaObject::Connection m_connection;
};
