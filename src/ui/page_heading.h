#pragma once

#include "core/palette.h"

#include <QWidget>

#include <optional>

// The top of a settings page: its title in the serif design, an optional legend under it in
// the quiet colour, wrapping as it needs, and 24 points of room before the page's content.
class PageHeading final : public QWidget {
    Q_OBJECT
public:
    PageHeading(const QString& title, const std::optional<QString>& legend, const Palette& pal,
                QWidget* parent = nullptr);
};
