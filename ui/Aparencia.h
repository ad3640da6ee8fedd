// SPDX-License-Identifier: MIT
// The look the windows share: fonts asked for by their old names, and the
// compact check box and radio button metrics the layout was drawn for.
#pragma once

#include <QFont>

class QStyle;

// "MS Sans Serif": not on this platform; the next family in the list, a
// metric-compatible Arial, is the closest sans.
QFont FonteSans(int Pixels, bool Negrito = false);

// "Times New Roman" in bold: fontconfig maps it to a metric-compatible serif.
QFont FonteTimes(int Pixels);

// A style with the old platform's 13-pixel check marks and a 3-pixel gap, so a
// label fits the width its control was given. Shared, owned by the application.
QStyle* EstiloClassico();
