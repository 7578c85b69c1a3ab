/*
 * Looks for the OAuth client on disk: `find` takes the folders in order and hands each file it can
 * read to `parse`, which accepts or rejects it as a whole.
 */
#include "sources/google_client.h"

#include "base/folders.h"
#include "base/private_files.h"

#include <QJsonDocument>
#include <QJsonObject>

GoogleClientLookup GoogleClient::find()
{
    GoogleClientLookup found;
    for (const QString& folder : {Folders::config(), Folders::installedData()}) {
        if (folder.isEmpty())
            continue;
        const QString path = folder + QLatin1Char('/') + fileName;
        const auto bytes = PrivateFiles::read(path);
        if (!bytes)
            continue;
        if (auto client = parse(*bytes))
            return {client, {}};
        // The search goes on after a bad file, so a malformed one in the settings folder does not
        // hide a usable one in the data folder.
        if (found.malformedPath.isEmpty())
            found.malformedPath = path;
    }
    return found;
}

std::optional<GoogleClient> GoogleClient::bundled()
{
    return find().client;
}

std::optional<GoogleClient> GoogleClient::parse(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    // A value that is no text rejects the file even under an unknown name: {"ClientID": "a",
    // "port": 1} gives nothing.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!it.value().isString())
            return std::nullopt;
    const QString id = object.value(QStringLiteral("ClientID")).toString();
    if (id.isEmpty())
        return std::nullopt;
    return GoogleClient{id, object.value(QStringLiteral("ClientSecret")).toString()};
}
