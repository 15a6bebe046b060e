#pragma once

// The Customer screen's figures on the generated shop (median ms): creating and showing
// it until the first customer and its user fields are on screen, and typing a
// three-letter last-name prefix into its type-ahead box on a freshly opened list.
double CustomerScreenOpenMs();
double CustomerTypeaheadMs();
