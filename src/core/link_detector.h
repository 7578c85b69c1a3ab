#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Finds the first link written in free text, as a person would read it: an address with a
// scheme ("https://…", "mailto:…"), a "www." address or a bare domain with a common ending
// (both taken as http), or an e-mail address (taken as mailto). The earliest in the text wins.
namespace LinkDetector {

std::optional<QUrl> firstLink(const QString& text);

} // namespace LinkDetector
