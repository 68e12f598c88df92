/*
 * Chooses between an installed print service and a lazily created recording one, and looks
 * printers up by name. The recording service keeps printers, a default index and received
 * documents in memory.
 */
#include "platform/ui/draw/Printing.h"

namespace {
PrintService* g_installedPrintService = nullptr;
}  // namespace

PrintService& GetPrintService() {
  static RecordingPrintService* fallback = new RecordingPrintService;
  return g_installedPrintService ? *g_installedPrintService : *fallback;
}

void SetPrintService(PrintService* service) { g_installedPrintService = service; }

PrinterInfo FindPrinter(const CString& name) {
  PrintService& service = GetPrintService();
  if (!name.IsEmpty()) {
    for (const PrinterInfo& printer : service.Printers()) {
      if (printer.name == name) return printer;
    }
  }
  // Reached for an empty name and also for one that matches no printer.
  return service.DefaultPrinter();
}

RecordingPrintService::RecordingPrintService() : m_printers{PrinterInfo{}} {}

PrinterInfo RecordingPrintService::DefaultPrinter() const {
  return m_default < m_printers.size() ? m_printers[m_default] : PrinterInfo{};
}

void RecordingPrintService::SetDefaultPrinter(const CString& name) {
  for (std::size_t i = 0; i < m_printers.size(); ++i) {
    // An unknown name leaves the default unchanged.
    if (m_printers[i].name == name) m_default = i;
  }
}

void RecordingPrintService::OnDocument(PrintedDocument document) {
  m_documents.push_back(std::move(document));
}

void RecordingPrintService::SetPrinters(std::vector<PrinterInfo> printers) {
  m_printers = std::move(printers);
  // Keeps at least one printer in the list, so index 0 below is valid.
  if (m_printers.empty()) m_printers.push_back(PrinterInfo{});
  m_default = 0;
}

// The pointers lead into m_documents, so they must not be used after Reset.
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
