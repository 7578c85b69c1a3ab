#include "base/mapped_file.h"

MappedFile::MappedFile(const QString& path) : file_(path)
{
    if (!file_.open(QIODevice::ReadOnly))
        return;
    const qint64 size = file_.size();
    // An empty file cannot be mapped, and a file system may not map at all: those are read.
    if (const uchar* mapped = size > 0 ? file_.map(0, size) : nullptr)
        bytes_ = QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), size);
    else
        bytes_ = file_.readAll();
}
