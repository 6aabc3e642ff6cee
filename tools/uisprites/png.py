"""The one PNG writer of the art tools: 8-bit RGBA, no filters, fixed compression,
so the same pixels always give the same bytes."""
import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode(width, height, rgba_rows):
    """rgba_rows: one bytes object of width * 4 bytes per row, top row first."""
    if len(rgba_rows) != height or any(len(r) != width * 4 for r in rgba_rows):
        raise ValueError("pixel rows do not match a %dx%d image" % (width, height))
    raw = b"".join(b"\x00" + bytes(r) for r in rgba_rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(raw, 9))
            + _chunk(b"IEND", b""))

