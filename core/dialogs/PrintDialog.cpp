/*
 * Selects the remembered printer again through a local printer-setup proxy.
 */
#include "PrintDialog.h"

#include "../proxies/PrintObjectProxies.h"

namespace core {

void CPrintDialog::RestorePrinter() {
  if (printerName.empty()) return;
  const CPrinterSetupProxy printerSetup;
  // Without the object, the restore is skipped silently.
  if (!printerSetup.Object()) return;
  printerSetup.SetCurrentPrinter(printerName.c_str());
}

}  // namespace core
