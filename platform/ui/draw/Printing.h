#pragma once
// Where printed documents go. A printer DC records each page as a display list; when the
// document ends the whole of it is handed to the print service: on screen the presenter, which
// renders the pages to a printer or a PDF; headless the recording service, which keeps them for
// tests to read. Print previews are documents too, marked as such and never printed.

#include <memory>
#include <vector>

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/loop/Handle.h"
#include "platform/ui/draw/DisplayList.h"

struct PrinterInfo {
  CString name = "Printer";
  int dpi = 600;
  // The printable area in device pixels (US Letter less quarter-inch margins at 600 dpi).
  CSize pageSize{4800, 6300};
};

struct PrintedDocument {
  CString name;  // as StartDoc gave it
  PrinterInfo printer;
  int copies = 1;
  bool preview = false;
  // The document was abandoned (AbortDoc, or a DC that went without EndDoc); its pages so far
  // are kept for inspection but were never printed.
  bool aborted = false;
  std::vector<std::shared_ptr<const DisplayList>> pages;
  HWND source = nullptr;  // the view that printed it, when a view did
};

class PrintService {
 public:
  virtual ~PrintService() = default;
  virtual std::vector<PrinterInfo> Printers() const = 0;
  // The printer used when none is named (print setup may change it).
  virtual PrinterInfo DefaultPrinter() const = 0;
  virtual void SetDefaultPrinter(const CString& name) = 0;
  // A document ended (printed, previewed or aborted).
  virtual void OnDocument(PrintedDocument document) = 0;
};

// The service in use: the one installed, else the process's recording service.
PrintService& GetPrintService();
// Installs a service (borrowed); null goes back to the process's recording service.
void SetPrintService(PrintService* service);
// The printer of that name; the default printer for an empty or unknown name.
PrinterInfo FindPrinter(const CString& name);

// Keeps every document for inspection. Starts with one printer, "Printer" at 600 dpi.
class RecordingPrintService : public PrintService {
 public:
  RecordingPrintService();

  std::vector<PrinterInfo> Printers() const override { return m_printers; }
  PrinterInfo DefaultPrinter() const override;
  void SetDefaultPrinter(const CString& name) override;
  void OnDocument(PrintedDocument document) override;

  // Replaces the printers; the first is the default.
  void SetPrinters(std::vector<PrinterInfo> printers);
  const std::vector<PrintedDocument>& Documents() const { return m_documents; }
  // The documents that went to paper (neither previews nor aborted).
  std::vector<const PrintedDocument*> Printed() const;
  void Reset();

 private:
  std::vector<PrinterInfo> m_printers;
  std::size_t m_default = 0;
  std::vector<PrintedDocument> m_documents;
};
