#include "platform/ui/services/PrintService.h"

#include "platform/loop/Messaging.h"
#include "platform/ui/core/Messages.h"

namespace {
PrintService* g_installed = nullptr;
}  // namespace

PrintService& GetPrintService() {
  static RecordingPrintService* fallback = new RecordingPrintService;
  return g_installed ? *g_installed : *fallback;
}

void SetPrintService(PrintService* service) { g_installed = service; }

PrinterInfo FindPrinter(const CString& name) {
  PrintService& service = GetPrintService();
  if (!name.IsEmpty()) {
    for (const PrinterInfo& printer : service.Printers()) {
      if (printer.name == name) return printer;
    }
  }
  return service.DefaultPrinter();
}

BOOL PrintPreviewed(const PrintedDocument& preview) {
  if (!preview.source || !IsWindow(preview.source)) return FALSE;
  ::SendMessage(preview.source, WM_COMMAND, ID_FILE_PRINT, 0);
  return TRUE;
}

RecordingPrintService::RecordingPrintService() : m_printers{PrinterInfo{}} {}

PrinterInfo RecordingPrintService::DefaultPrinter() const {
  return m_default < m_printers.size() ? m_printers[m_default] : PrinterInfo{};
}

void RecordingPrintService::SetDefaultPrinter(const CString& name) {
  for (std::size_t i = 0; i < m_printers.size(); ++i) {
    if (m_printers[i].name == name) m_default = i;
  }
}

void RecordingPrintService::OnDocument(PrintedDocument document) {
  m_documents.push_back(std::move(document));
}

void RecordingPrintService::SetPrinters(std::vector<PrinterInfo> printers) {
  m_printers = std::move(printers);
  if (m_printers.empty()) m_printers.push_back(PrinterInfo{});
  m_default = 0;
}

std::vector<const PrintedDocument*> RecordingPrintService::Printed() const {
  std::vector<const PrintedDocument*> printed;
  for (const PrintedDocument& d : m_documents) {
    if (!d.preview && !d.aborted) printed.push_back(&d);
  }
  return printed;
}

void RecordingPrintService::Reset() {
  m_printers = {PrinterInfo{}};
  m_default = 0;
  m_documents.clear();
}
