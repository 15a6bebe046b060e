#pragma once

#include <QString>

class ReportEngine;

// The stored picture of a document ("RECEIPT", "INVOICE", "DEPREQUEST") drawn at its
// natural size at the cursor, on a new page when it does not fit. A stored path whose file
// is missing warns GraphicFileWarning; a key with no stored picture draws nothing.
void RetrieveGraphic(ReportEngine &report, const QString &key);

// Starts a new page when a picture of that many screen pixels' height does not fit between
// the cursor and the bottom of the body; traces both heights.
void EvaluateRemainingSpace(ReportEngine &report, int imageHeightPixels);

inline const QString GraphicFileWarning
    = QStringLiteral("Load a valid Graphics file name in the \"Control|Graphic\" screen");
