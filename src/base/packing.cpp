#include "base/packing.h"

namespace Packing {

QByteArray deflated(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return {};
    QByteArray packed = qCompress(reinterpret_cast<const uchar*>(bytes.data()), bytes.size(), 1);
    packed.squeeze(); // deflating sizes its buffer for the worst case
    return packed;
}

QByteArray inflated(const QByteArray& packed)
{
    return packed.isEmpty() ? QByteArray() : qUncompress(packed);
}

} // namespace Packing
