#pragma once

#include <QString>

class ReportEngine;

// The stored text block of a document ("RECEIPT", "INVOICE", "DEPREQUEST") printed as a
// memo 0.75 inch inside the section's edges, page after page as long as it runs; then
// the font is Arial of the given size. A key with no stored text prints nothing.
void RetrieveRTFText(ReportEngine &report, const QString &key, double fontSize);
