/*
 * Answers the model's requests for message boxes, popup menus, common dialogs, printing, picture
 * files, dropped text and the clipboard with Qt's own classes. Message boxes and common dialogs
 * pass through Run, which lists the dialog in m_open while it executes, so that OwnerGone and
 * EndOpenQuestions can reject it from inside the nested loop. Helpers load a dialog from the
 * request and answer, and write the answer back after acceptance. Printed documents meet in
 * RenderPages, whether for PDF, printer or preview. The clipboard mirror carries text both ways,
 * with m_busy stopping one direction from setting off the other.
 */
#include "platform-qt/QtServices.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform-qt/LoopBridge.h"
#include "platform-qt/Presenter.h"
#include "platform-qt/QtConvert.h"
#include "platform-qt/Replay.h"
#include "platform/loop/Messaging.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/FontMetrics.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/FileDialog.h"
#include "platform/ui/services/FormatData.h"
#include "platform/ui/services/PrintDialog.h"

namespace {

// Printed pages are US Letter with quarter-inch margins, as the model's printers are.
QPageLayout LetterLayout() {
  return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                     QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
}

// "Chart Files (*.scx)|*.scx|All Files (*.*)|*.*||" as Qt's name filters.
QStringList NameFilters(const CString& filter) {
  // Descriptions and patterns alternate. The example splits into six parts, the last two empty;
  // the empty description at index 4 ends the loop, leaving "Chart Files (*.scx)" and "All Files
  // (*)".
  QStringList parts = ToQString(filter).split(QLatin1Char('|'));
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    if (description.isEmpty()) break;
    // The description's own list of patterns gives way to the real one.
    if (const int open = description.lastIndexOf(QLatin1Char('(')); open > 0)
      description = description.left(open).trimmed();
    QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& p : patterns) {
      p = p.trimmed();
      // To Qt's wildcards "*.*" demands a dot, which would hide names without an extension.
      if (p == QLatin1String("*.*")) p = QStringLiteral("*");
    }
    out << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return out;
}

// A file name made of the document's name: letters, digits and a few marks, nothing that
// leaves the folder.
QString SafeFileName(const CString& name) {
  QString out;
  for (QChar c : ToQString(name)) {
    out += (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') ||
            c == QLatin1Char('_'))
               ? c
               : QLatin1Char('_');
  }
  // Dots and slashes have become underscores by now, so "a/b.c" is "a_b_c"; a name of nothing but
  // spaces trims to empty and takes the fallback.
  out = out.trimmed();
  return out.isEmpty() ? QStringLiteral("Document") : out;
}

int BoxAnswer(QMessageBox::StandardButton b) {
  switch (b) {
    case QMessageBox::Ok:
      return IDOK;
    case QMessageBox::Cancel:
      return IDCANCEL;
    case QMessageBox::Abort:
      return IDABORT;
    case QMessageBox::Retry:
      return IDRETRY;
    case QMessageBox::Ignore:
      return IDIGNORE;
    case QMessageBox::Yes:
      return IDYES;
    case QMessageBox::No:
      return IDNO;
    default:
      return IDCANCEL;
  }
}

// Rebuilds a Qt menu from the model's, submenus included. It clears first, because the same
// submenu is filled again each time it opens.
void FillMenu(QMenu& menu, HMENU model, HWND owner) {
  menu.clear();
  const int count = GetMenuItemCount(model);
  for (int i = 0; i < count; ++i) {
    const UINT state = GetMenuState(model, static_cast<UINT>(i), MF_BYPOSITION);
    CString text;
    GetMenuString(model, static_cast<UINT>(i), text, MF_BYPOSITION);
    // A submenu's state carries its item count in the high byte, which may hold the separator
    // bit: the popup flag is asked first.
    if (!(state & MF_POPUP) && (state & MF_SEPARATOR)) {
      menu.addSeparator();
    } else if (state & MF_POPUP) {
      HMENU sub = GetSubMenu(model, i);
      QMenu* qsub = menu.addMenu(ToQString(text));
      qsub->setEnabled(!(state & (MF_GRAYED | MF_DISABLED)));
      // A submenu is updated as it opens, as the model's own popups are.
      QObject::connect(qsub, &QMenu::aboutToShow, qsub, [qsub, sub, owner, i] {
        if (!IsWindow(owner) || !IsMenu(sub)) return;
        // The owner's handler may change the items, or destroy the window or the menu, so both
        // handles are checked again before the refill.
        SendInitMenuPopup(CWnd::FromHandle(owner), sub, static_cast<UINT>(i));
        if (IsWindow(owner) && IsMenu(sub)) FillMenu(*qsub, sub, owner);
      });
      FillMenu(*qsub, sub, owner);
    } else {
      QAction* action = menu.addAction(ToQString(text));
      // The command id rides in the action's data, where TrackPopupMenu reads it once the item is
      // chosen.
      action->setData(static_cast<uint>(GetMenuItemID(model, i)));
      action->setEnabled(!(state & (MF_GRAYED | MF_DISABLED)));
      if (state & MF_CHECKED) {
        action->setCheckable(true);
        action->setChecked(true);
      }
    }
  }
}

// While a popup of a menu bar is open: Left in it, and Right where no submenu opens, close it
// and say which way to go along the bar. Keys of its submenus stay theirs.
class MenuBarSteps : public QObject {
 public:
  // A null step means no bar wants the answer: the filter is not installed, so eventFilter, which
  // writes through m_step, gets no events. It sits on the application to see keys whichever popup
  // receives them.
  MenuBarSteps(QMenu& menu, int* step) : m_menu(menu), m_step(step) {
    if (m_step) qApp->installEventFilter(this);
  }
  ~MenuBarSteps() override {
    if (m_step) qApp->removeEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Left && key != Qt::Key_Right) return false;
    auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!open) return false;
    const QAction* active = open->activeAction();
    // Left is passed on when a submenu is open, which closes just that submenu; Right is passed on
    // when the highlighted item has a submenu to open. Right on a plain item, even inside a
    // submenu, steps along the bar.
    if (key == Qt::Key_Left ? open != &m_menu : active && active->menu()) return false;
    *m_step = key == Qt::Key_Left ? -1 : 1;
    // Closes the whole chain from the innermost popup outwards; the bound of eight keeps a popup
    // that refuses to close from looping here without end.
    for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i)
      QApplication::activePopupWidget()->close();
    return true;
  }

 private:
  QMenu& m_menu;
  int* m_step;
};

// UTF-16 with the low byte first and a two-byte terminator, as CF_UNICODETEXT wants it: "A" gives
// 41 00 00 00.
std::vector<unsigned char> Utf16Block(const QString& text) {
  std::vector<unsigned char> bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()) * 2 + 2);
  for (QChar c : text) {
    bytes.push_back(static_cast<unsigned char>(c.unicode() & 0xFF));
    bytes.push_back(static_cast<unsigned char>(c.unicode() >> 8));
  }
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

}  // namespace

// --- Dialogs ---

CQtDialogService::CQtDialogService(CPresenter& presenter, CQtLoopBridge& bridge)
    : m_presenter(presenter), m_bridge(bridge) {}

// Owners may be child windows, so the lookup goes by their top-level window; null when that has no
// Qt window on screen.
QWidget* CQtDialogService::ParentFor(HWND owner) const {
  return m_presenter.WidgetOf(WindowManager::Get().GetAncestorTopLevel(owner));
}

// Runs a dialog to its end and returns true when it was accepted. The dialog belongs to the caller
// and must outlive the call; other code may close it meanwhile through m_open.
bool CQtDialogService::Run(QDialog& dialog, HWND owner) {
  // No Qt parent: the owner's window may go while the dialog is open, which must not take the
  // dialog with it. It only stays over the owner.
  if (QWidget* parent = ParentFor(owner)) {
    // winId() forces the native windows into being; before that windowHandle() may be null and
    // there would be nothing to tie together.
    dialog.winId();
    parent->winId();
    dialog.windowHandle()->setTransientParent(parent->windowHandle());
  }
  dialog.setWindowModality(Qt::ApplicationModal);
  m_open.emplace_back(WindowManager::Get().GetAncestorTopLevel(owner), &dialog);
  int result = QDialog::Rejected;
  {
    CQtLoopBridge::QtLoopScope scope(&m_bridge);
    result = dialog.exec();
  }
  m_presenter.ReclaimKeyboard();
  // Removed by address rather than from the back, together with entries whose dialog has already
  // been destroyed.
  std::erase_if(m_open, [&](const auto& open) { return open.second == &dialog || !open.second; });
  // A dialog that OwnerGone or EndOpenQuestions closed counts as not accepted, whatever result it
  // ended with.
  const auto gone = std::find(m_unanswered.begin(), m_unanswered.end(), &dialog);
  if (gone != m_unanswered.end()) {
    m_unanswered.erase(gone);
    return false;
  }
  return result == QDialog::Accepted;
}

// Rejects the dialogs asked on behalf of a destroyed top-level window. The entries stay in m_open,
// since Run removes them after exec returns, and the loop here can go on over an unchanged list.
void CQtDialogService::OwnerGone(HWND hwnd) {
  for (auto& [owner, dialog] : m_open) {
    if (owner == hwnd && dialog) {
      m_unanswered.push_back(dialog.data());
      dialog->reject();
    }
  }
}

void CQtDialogService::EndOpenQuestions() {
  // Innermost first, as the user would have closed them.
  for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
    if (!it->second) continue;
    m_unanswered.push_back(it->second.data());
    it->second->reject();
  }
  // A menu closed by the program ends as dismissed; a submenu's parent is the next popup.
  for (QWidget* popup = QApplication::activePopupWidget(); popup;) {
    popup->close();
    QWidget* next = QApplication::activePopupWidget();
    // If the same popup is still active after close(), it would not go, and the loop ends instead
    // of trying again for ever.
    popup = next == popup ? nullptr : next;
  }
}

// The innermost dialog still alive, or null; entries are added as dialogs open, so the search runs
// from the back.
QDialog* CQtDialogService::OpenDialog() const {
  for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
    if (it->second) return it->second.data();
  }
  return nullptr;
}

int CQtDialogService::MessageBox(const MessageBoxRequest& request) {
  // An empty key marks a question that can't be remembered. A kept answer comes back without a box
  // and whatever buttons this request names, so one key should stand for one question.
  if (!request.rememberKey.IsEmpty()) {
    for (const auto& [key, answer] : m_remembered) {
      if (key == request.rememberKey) return answer;
    }
  }
  QMessageBox box;
  box.setWindowTitle(ToQString(request.caption));
  box.setText(ToQString(request.text));
  switch (request.style & MB_ICONMASK) {
    case MB_ICONHAND:
      box.setIcon(QMessageBox::Critical);
      break;
    case MB_ICONQUESTION:
      box.setIcon(QMessageBox::Question);
      break;
    case MB_ICONEXCLAMATION:
      box.setIcon(QMessageBox::Warning);
      break;
    case MB_ICONASTERISK:
      box.setIcon(QMessageBox::Information);
      break;
    default:
      break;
  }
  std::vector<QMessageBox::StandardButton> buttons;
  switch (request.style & MB_TYPEMASK) {
    case MB_OKCANCEL:
      buttons = {QMessageBox::Ok, QMessageBox::Cancel};
      break;
    case MB_ABORTRETRYIGNORE:
      buttons = {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
      break;
    case MB_YESNOCANCEL:
      buttons = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
      break;
    case MB_YESNO:
      buttons = {QMessageBox::Yes, QMessageBox::No};
      break;
    case MB_RETRYCANCEL:
      buttons = {QMessageBox::Retry, QMessageBox::Cancel};
      break;
    default:
      buttons = {QMessageBox::Ok};
      break;
  }
  for (QMessageBox::StandardButton b : buttons) box.addButton(b);
  // The default button's number sits in bits 8 and up: MB_DEFBUTTON2 is 0x100 and gives index 1.
  // It is capped at the last button, so MB_DEFBUTTON3 on a Yes/No box picks No.
  const std::size_t defaultIndex =
      std::min<std::size_t>((request.style & MB_DEFMASK) >> 8, buttons.size() - 1);
  box.setDefaultButton(buttons[defaultIndex]);
  QCheckBox* remember = nullptr;
  if (!request.rememberKey.IsEmpty()) {
    remember = new QCheckBox(QStringLiteral("Don't ask me again"));
    box.setCheckBox(remember);
  }
  // For a message box exec returns the button's value, such as 0x400 for Ok, and not
  // QDialog::Accepted, so Run is false even after an answer. Whether a button was clicked is what
  // tells an answered box from one closed by the program.
  if (!Run(box, request.owner) && !box.clickedButton()) return IDCANCEL;
  const int answer = BoxAnswer(box.standardButton(box.clickedButton()));
  // Reached after a real answer; a box closed by the program has returned above and leaves nothing
  // remembered.
  if (remember && remember->isChecked()) m_remembered.emplace_back(request.rememberKey, answer);
  return answer;
}

// Shows the menu and waits for the choice. Returns its command id, or 0 when the menu is
// dismissed, the handle is no menu, or the asking window is gone by the end.
UINT CQtDialogService::TrackPopupMenu(const PopupMenuRequest& request) {
  if (!IsMenu(request.menu)) return 0;
  QMenu menu;
  FillMenu(menu, request.menu, request.owner);
  const HWND owner = WindowManager::Get().GetAncestorTopLevel(request.owner);
  // A menu ends as dismissed when its owner goes.
  QPointer<QMenu> guard(&menu);
  struct Watch : ModelObserver {
    HWND owner;
    QPointer<QMenu> menu;
    void OnWindowDestroyed(HWND h) override {
      if (h == owner && menu) menu->close();
    }
  } watch;
  watch.owner = owner;
  watch.menu = guard;
  // The watcher lives on this stack frame, so it has to be removed before the function returns.
  WindowManager::Get().AddObserver(&watch);
  MenuBarSteps steps(menu, request.barStep);
  QAction* chosen = nullptr;
  {
    CQtLoopBridge::QtLoopScope scope(&m_bridge);
    chosen = menu.exec(QPoint(request.point.x, request.point.y));
  }
  WindowManager::Get().RemoveObserver(&watch);
  // Checks the asking window itself, which may be a child destroyed while its top-level window,
  // the one being watched, lived on.
  if (!chosen || !IsWindow(request.owner)) return 0;
  return chosen->data().toUInt();
}

namespace {

void TitleCommonDialog(QDialog& dialog, const CommonDialogRequest& request) {
  if (!request.title.IsEmpty()) dialog.setWindowTitle(ToQString(request.title));
}

// The file dialog as the request asks for it, opened on the answer's path and filter.
void SetUpFileDialog(QFileDialog& dialog, const CommonDialogRequest& request,
                     const CommonDialogAnswer& answer) {
  // Set ahead of the other properties, as Qt expects of this option, since it decides which kind
  // of dialog they apply to.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  TitleCommonDialog(dialog, request);
  if (!request.initialFolder.IsEmpty()) dialog.setDirectory(ToQString(request.initialFolder));
  if (request.kind == CommonDialogKind::kFolder) {
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Comes after the initial folder and so wins over it: an earlier answer reopens where it
    // pointed.
    if (!answer.path.IsEmpty()) dialog.setDirectory(ToQString(answer.path));
    return;
  }
  const bool save = request.kind == CommonDialogKind::kFileSave;
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // OFN_FILEMUSTEXIST counts for opening alone; a save dialog has to accept names that don't exist
  // yet.
  dialog.setFileMode(!save && (request.flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                                  : QFileDialog::AnyFile);
  // Qt asks before overwriting by default, so the option is needed when the request did not ask
  // for the prompt.
  if (save && !(request.flags & OFN_OVERWRITEPROMPT))
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
  const QStringList filters = NameFilters(request.filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // The model counts filters from 1. With two filters, an index of 0 becomes 1 and selects the
    // first, and 5 becomes 2 and selects the second.
    const int index = std::clamp(answer.filterIndex, 1, static_cast<int>(filters.size()));
    dialog.selectNameFilter(filters[index - 1]);
  }
  if (!request.defaultExt.IsEmpty()) dialog.setDefaultSuffix(ToQString(request.defaultExt));
  if (!answer.path.IsEmpty()) dialog.selectFile(ToQString(answer.path));
}

// Needs at least one selected file, which CommonDialog checks before calling. A filter that isn't
// found in the list leaves filterIndex as it was.
void ReadFileDialogAnswer(const QFileDialog& dialog, const CommonDialogRequest& request,
                          CommonDialogAnswer& answer) {
  answer.path = ToCString(QDir::toNativeSeparators(dialog.selectedFiles().front()));
  if (request.kind == CommonDialogKind::kFolder) return;
  const QStringList filters = dialog.nameFilters();
  const auto index = filters.indexOf(dialog.selectedNameFilter());
  if (index >= 0) answer.filterIndex = static_cast<int>(index) + 1;
}

// The font the font dialog opens with, and its size in points.
QFont FontDialogStart(const CommonDialogAnswer& answer, double& points) {
  QFont initial(QString::fromUtf8(answer.font.lfFaceName));
  // pointSize is in tenths of a point, so 120 is 12 points. Without one the size comes from the
  // font height at 96 dpi: an em of 16 pixels gives 16 * 72 / 96 = 12 points.
  points = answer.pointSize > 0 ? answer.pointSize / 10.0
                                : FixedFontMetrics::EmPixels(answer.font.lfHeight) * 72.0 / 96.0;
  initial.setPointSizeF(points);
  initial.setBold(answer.font.lfWeight >= 600);
  initial.setItalic(answer.font.lfItalic);
  initial.setUnderline(answer.font.lfUnderline);
  initial.setStrikeOut(answer.font.lfStrikeOut);
  return initial;
}

// The chosen font into the answer; a font without a point size keeps the size it opened with.
void ReadFontDialogAnswer(const QFont& chosen, double points, CommonDialogAnswer& answer) {
  const QByteArray family = chosen.family().toUtf8();
  // Zeroing the array and copying one byte less than its size keeps the name terminated, even when
  // a long family name is cut.
  std::memset(answer.font.lfFaceName, 0, sizeof answer.font.lfFaceName);
  std::strncpy(answer.font.lfFaceName, family.constData(), sizeof answer.font.lfFaceName - 1);
  // pointSizeF() is -1 for a font sized in pixels.
  const double size = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : points;
  // A negative height means the em height rather than the cell height: 12 points become -16. The
  // same 12 points are stored in pointSize as 120.
  answer.font.lfHeight = -static_cast<LONG>(std::lround(size * 96.0 / 72.0));
  answer.font.lfWeight = chosen.bold() ? 700 : 400;
  answer.font.lfItalic = chosen.italic();
  answer.font.lfUnderline = chosen.underline();
  answer.font.lfStrikeOut = chosen.strikeOut();
  answer.pointSize = static_cast<int>(std::lround(size * 10));
}

// The printer the answer names (the PDF writer for none), with its copies.
void SetUpAnswerPrinter(QPrinter& printer, const CommonDialogAnswer& answer) {
  // An empty name counts as the PDF printer, which exists even where the desktop has no printers.
  const bool pdf = answer.print.printer.IsEmpty() || answer.print.printer == kPdfPrinterName;
  if (pdf) {
    printer.setOutputFormat(QPrinter::PdfFormat);
  } else {
    printer.setPrinterName(ToQString(answer.print.printer));
  }
  printer.setCopyCount(std::max(1, answer.print.copies));
}

void SetUpPrintDialog(QPrintDialog& dialog, const CommonDialogRequest& request,
                      const CommonDialogAnswer& answer) {
  TitleCommonDialog(dialog, request);
  const bool setup = request.kind == CommonDialogKind::kPrintSetup;
  QAbstractPrintDialog::PrintDialogOptions options = dialog.options();
  // The setup dialog offers neither selection nor page range; the print dialog offers each unless
  // its PD_NO flag is set.
  options.setFlag(QAbstractPrintDialog::PrintSelection,
                  !setup && !(request.flags & PD_NOSELECTION));
  options.setFlag(QAbstractPrintDialog::PrintPageRange, !setup && !(request.flags & PD_NOPAGENUMS));
  options.setFlag(QAbstractPrintDialog::PrintToFile, false);
  dialog.setOptions(options);
  // Raises the maximum to the minimum when it is lower, so Qt doesn't get an inverted range.
  dialog.setMinMax(request.minPage, std::max(request.minPage, request.maxPage));
  if (answer.print.range == PrintChoice::Range::kPages) {
    dialog.setPrintRange(QAbstractPrintDialog::PageRange);
    dialog.setFromTo(answer.print.fromPage, answer.print.toPage);
  }
}

void ReadPrintDialogAnswer(const QPrintDialog& dialog, const QPrinter& printer,
                           CommonDialogAnswer& answer) {
  switch (dialog.printRange()) {
    case QAbstractPrintDialog::Selection:
      answer.print.range = PrintChoice::Range::kSelection;
      break;
    case QAbstractPrintDialog::PageRange:
      answer.print.range = PrintChoice::Range::kPages;
      answer.print.fromPage = dialog.fromPage();
      answer.print.toPage = dialog.toPage();
      break;
    // All pages and the current page both end here and print everything; fromPage and toPage keep
    // their earlier values.
    default:
      answer.print.range = PrintChoice::Range::kAll;
      break;
  }
  answer.print.copies = printer.copyCount();
  // Keyed on the output format, because a PDF QPrinter need not carry a printer name; OnDocument
  // later compares with this same constant.
  answer.print.printer = printer.outputFormat() == QPrinter::PdfFormat
                             ? CString(kPdfPrinterName)
                             : ToCString(printer.printerName());
}

}  // namespace

// Returns true with the answer filled in, or false with the answer untouched when the dialog was
// cancelled or closed by the program.
bool CQtDialogService::CommonDialog(const CommonDialogRequest& request,
                                    CommonDialogAnswer& answer) {
  switch (request.kind) {
    case CommonDialogKind::kFileOpen:
    case CommonDialogKind::kFileSave:
    case CommonDialogKind::kFolder: {
      QFileDialog dialog;
      SetUpFileDialog(dialog, request, answer);
      if (!Run(dialog, request.owner) || dialog.selectedFiles().isEmpty()) return false;
      ReadFileDialogAnswer(dialog, request, answer);
      return true;
    }
    case CommonDialogKind::kFont: {
      double points = 0;
      QFontDialog dialog(FontDialogStart(answer, points));
      dialog.setOption(QFontDialog::DontUseNativeDialog);
      TitleCommonDialog(dialog, request);
      if (!Run(dialog, request.owner)) return false;
      ReadFontDialogAnswer(dialog.selectedFont(), points, answer);
      return true;
    }
    case CommonDialogKind::kColor: {
      QColorDialog dialog(ToQColor(answer.color));
      dialog.setOption(QColorDialog::DontUseNativeDialog);
      TitleCommonDialog(dialog, request);
      if (!Run(dialog, request.owner)) return false;
      answer.color = ToColorRef(dialog.selectedColor());
      return true;
    }
    case CommonDialogKind::kPrint:
    case CommonDialogKind::kPrintSetup: {
      // Only carries the choices between the dialog and the answer, with nothing printed here.
      // Declared before the dialog, which keeps a pointer to it and so must be destroyed first.
      QPrinter printer;
      SetUpAnswerPrinter(printer, answer);
      QPrintDialog dialog(&printer);
      SetUpPrintDialog(dialog, request, answer);
      if (!Run(dialog, request.owner)) return false;
      ReadPrintDialogAnswer(dialog, printer, answer);
      return true;
    }
  }
  return false;
}

// --- Printing ---

CQtPrintService::CQtPrintService(Replayer& replayer, std::string pdfFolder)
    : m_replayer(replayer), m_pdfFolder(std::move(pdfFolder)) {}

std::vector<PrinterInfo> CQtPrintService::Printers() const {
  std::vector<PrinterInfo> printers;
  PrinterInfo pdf;
  pdf.name = kPdfPrinterName;
  // The PDF printer goes first and is there without condition, so the list is not empty and
  // DefaultPrinter can fall back on its front.
  printers.push_back(pdf);
  for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
    PrinterInfo printer;
    printer.name = ToCString(info.printerName());
    printers.push_back(printer);
  }
  return printers;
}

// A default that was not set, or names a printer that has since gone, gives way to the PDF
// printer.
PrinterInfo CQtPrintService::DefaultPrinter() const {
  for (const PrinterInfo& p : Printers()) {
    if (p.name == m_default) return p;
  }
  return Printers().front();
}

void CQtPrintService::SetDefaultPrinter(const CString& name) { m_default = name; }

// The pages are replayed in device dots, so callers set the device's resolution to the document's
// dpi, and its layout, before the painter begins here.
void CQtPrintService::RenderPages(const PrintedDocument& document, QPagedPaintDevice& device) {
  QPainter p(&device);
  const QRegion page(0, 0, document.printer.pageSize.cx, document.printer.pageSize.cy);
  bool first = true;
  for (const auto& list : document.pages) {
    // The device starts out with its first page, so a new one is asked for before each later page.
    // A null list still takes its turn and leaves a blank page.
    if (!first) device.newPage();
    first = false;
    if (list) m_replayer.Replay(p, *list, QPoint(0, 0), page);
  }
}

bool CQtPrintService::WritePdf(const PrintedDocument& document, const QString& path) {
  QPdfWriter writer(path);
  writer.setResolution(document.printer.dpi);
  writer.setPageLayout(LetterLayout());
  writer.setTitle(ToQString(document.name));
  writer.setCreator(QStringLiteral("Rudorar"));
  RenderPages(document, writer);
  m_lastPdf = path;
  // The painter ended with RenderPages, which finishes the PDF, so its size can be read now; a
  // file that is missing counts as 0 and gives false.
  return QFileInfo(path).size() > 0;
}

bool CQtPictureService::SaveBitmap(std::shared_ptr<const DisplayList> picture, CSize size,
                                   const CString& path) {
  if (!picture || size.cx <= 0 || size.cy <= 0 || path.IsEmpty()) return false;
  QImage image(size.cx, size.cy, QImage::Format_RGB32);
  // A new QImage holds undefined pixels; black shows wherever the picture draws nothing.
  image.fill(Qt::black);
  {
    // The inner scope ends the painter before the image is saved.
    QPainter p(&image);
    m_replayer.Replay(p, *picture, QPoint(0, 0), QRegion(0, 0, size.cx, size.cy));
  }
  return image.save(ToQString(path), "BMP");
}

// Takes a finished print job to the preview, to a PDF file or to a real printer, in that order of
// test; aborted and empty jobs are dropped.
void CQtPrintService::OnDocument(PrintedDocument document) {
  if (document.aborted || document.pages.empty()) return;
  if (document.preview) {
    auto* preview = new QPrintPreviewDialog();
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowTitle(ToQString(document.name));
    // The preview outlives this call and may ask for its pages repeatedly, so the handler keeps
    // its own copy of the document. It also uses this service, which has to live as long as the
    // preview.
    QObject::connect(preview, &QPrintPreviewDialog::paintRequested,
                     [this, document](QPrinter* printer) {
                       printer->setResolution(document.printer.dpi);
                       printer->setPageLayout(LetterLayout());
                       RenderPages(document, *printer);
                     });
    preview->show();
    return;
  }
  if (document.printer.name == kPdfPrinterName) {
    const QDir folder(QString::fromStdString(m_pdfFolder.empty() ? "." : m_pdfFolder));
    WritePdf(document, folder.filePath(SafeFileName(document.name) + QStringLiteral(".pdf")));
    return;
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setPrinterName(ToQString(document.printer.name));
  printer.setResolution(document.printer.dpi);
  printer.setPageLayout(LetterLayout());
  printer.setCopyCount(std::max(1, document.copies));
  printer.setDocName(ToQString(document.name));
  RenderPages(document, printer);
}

// --- Drops ---

FormatData FormatDataFromMime(const QMimeData& mime) {
  FormatData data;
  if (!mime.hasText()) return data;
  const QString text = mime.text();
  // Text is offered in two forms, UTF-16 and UTF-8, both zero-terminated, so a drop target can
  // read whichever it asks for. Data without text gives an empty result.
  data.Set(CF_UNICODETEXT, Utf16Block(text));
  const QByteArray utf8 = text.toUtf8();
  std::vector<unsigned char> bytes(utf8.begin(), utf8.end());
  bytes.push_back(0);
  data.Set(CF_TEXT, std::move(bytes));
  return data;
}

// --- The clipboard ---

CQtClipboardMirror::CQtClipboardMirror() {
  WindowManager::Get().AddObserver(this);
  // The connection has no receiver object that would end it, so it is kept for the destructor to
  // cut before this object goes.
  m_connection = QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged,
                                  [this] { FromDesktop(); });
}

CQtClipboardMirror::~CQtClipboardMirror() {
  QObject::disconnect(m_connection);
  WindowManager::Get().RemoveObserver(this);
}

void CQtClipboardMirror::OnClipboardChanged() {
  if (m_busy) return;
  const QString text = ToQString(Clipboard::Text());
  QClipboard* desktop = QGuiApplication::clipboard();
  // An empty text, as when the model's clipboard holds no text, leaves the desktop's alone. Equal
  // text stops the echo when Qt's change signal arrives after m_busy has been cleared.
  if (text.isEmpty() || desktop->text() == text) return;
  m_busy = true;
  desktop->setText(text);
  m_busy = false;
}

void CQtClipboardMirror::FromDesktop() {
  if (m_busy) return;
  const QString text = QGuiApplication::clipboard()->text();
  if (text.isEmpty() || ToQString(Clipboard::Text()) == text) return;
  // The size Utf16Block would produce, tested before building it: 100 code units need 202 bytes.
  if (static_cast<std::size_t>(text.size()) * 2 + 2 > kMaxExternalClipboardBytes) return;
  m_busy = true;
  // Refused, and the model's clipboard left as it was, when the text is over the model's bound.
  Clipboard::SetExternalData(CF_UNICODETEXT, Utf16Block(text));
  m_busy = false;
}
