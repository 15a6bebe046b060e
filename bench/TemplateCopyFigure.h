#pragma once

// Copying a template species (12 poses x 4 actions, with materials and measures) through
// AddTemplateInformation, divided by the same rows copied with one INSERT ... SELECT per
// table in one transaction; medians of several runs on a fresh SQLite database.
double TemplateCopyRatio();
