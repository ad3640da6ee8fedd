// SPDX-License-Identifier: MIT
// Number texts as the listings show them, and numbers as the user types them.
#pragma once

#include <QString>

#include <optional>

// The general floating-point format: the shorter of fixed or scientific
// notation with up to 15 significant digits, trailing zeros dropped, the
// locale's decimal separator. Scientific ("1.5E-18", exponent without leading
// zeros or '+') for magnitudes below 0.00001 or with more than 15 integer digits.
QString FloatToStr(double Valor);

// A number the user typed into the window: a point or a comma for decimals,
// spaces around it ignored. Nothing unless it is a finite number.
std::optional<double> LeDecimal(QString Texto);
