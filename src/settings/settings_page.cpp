/*
 * Keeps one table that ties each page to its stored name and its title, and answers every lookup
 * from it. Going from page to text is by index, going from stored text to page is by search.
 */
#include "settings/settings_page.h"

namespace {

struct Entry {
    SettingsPage page;
    QString raw;
    QString title;
};

const QList<Entry>& entries()
{
    static const QList<Entry> table {
        {SettingsPage::calendars, QStringLiteral("calendars"), QStringLiteral("Calendars")},
        {SettingsPage::week, QStringLiteral("week"), QStringLiteral("Week")},
        {SettingsPage::headsUp, QStringLiteral("headsUp"), QStringLiteral("Alerts")},
        {SettingsPage::menuBar, QStringLiteral("menuBar"), QStringLiteral("Tray and task bar")},
        {SettingsPage::keys, QStringLiteral("keys"), QStringLiteral("Keys")},
        {SettingsPage::about, QStringLiteral("about"), QStringLiteral("About")},
    };
    return table;
}

const Entry& entry(SettingsPage page)
{
    // The enum value is the index, so the table must keep the enum's order: `menuBar` is 3 and
    // finds the fourth row. A new page goes in the same place in both.
    return entries()[static_cast<int>(page)];
}

} // namespace

const QList<SettingsPage>& SettingsPages::all()
{
    static const QList<SettingsPage> pages = [] {
        QList<SettingsPage> list;
        // Taken from the table, so the two can't list different pages.
        for (const Entry& e : entries())
            list.append(e.page);
        return list;
    }();
    return pages;
}

QString SettingsPages::rawValue(SettingsPage page)
{
    return entry(page).raw;
}

std::optional<SettingsPage> SettingsPages::fromRaw(const QString& raw)
{
    for (const Entry& e : entries()) {
        // Stored settings are matched against `raw`, so renaming one makes a value saved earlier
        // give `nullopt`.
        if (e.raw == raw)
            return e.page;
    }
    return std::nullopt;
}

QString SettingsPages::railTitle(SettingsPage page)
{
    return entry(page).title;
}
