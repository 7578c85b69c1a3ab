#pragma once

#include <QList>
#include <QString>

#include <optional>

// The kind of page the week window shows: the bar's switch picks it and the week model pages by
// it. The bar names it `WeekBar::Mode`; it lives here so the model, below the views, shares it.
enum class WeekMode { week, month, year };

namespace WeekModes {

// Every mode, in the switch's order.
[[nodiscard]] const QList<WeekMode>& all();
// "Week", "Month", "Year".
[[nodiscard]] QString rawValue(WeekMode mode);
// The mode with that raw value; none for any other text.
[[nodiscard]] std::optional<WeekMode> fromRaw(const QString& raw);

} // namespace WeekModes
