#pragma once

class QBoxLayout;

// The layout with no margins and the given spacing, as the settings views stack their parts.
QBoxLayout* tight(QBoxLayout* layout, int spacing);
