#!/usr/bin/env python3
"""Prints the version information of a 32-bit Windows program, one "key=value" a line: the
resource's language, the fixed file and product versions, the translation and every string of
each string table, read from the PE file's resource section alone."""
import struct
import sys


def read_pe_resources(data):
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[:2] != b"MZ" or data[pe:pe + 4] != b"PE\0\0":
        sys.exit("not a Windows program")
    sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    optional = pe + 24
    if struct.unpack_from("<H", data, optional)[0] != 0x10B:
        sys.exit("not a 32-bit program")
    resource_rva = struct.unpack_from("<I", data, optional + 96 + 2 * 8)[0]
    table = []
    for i in range(sections):
        size, rva, raw_size, raw = struct.unpack_from("<IIII", data, optional + optional_size + 40 * i + 8)
        table.append((rva, max(size, raw_size), raw))

    def offset(rva):
        for start, size, raw in table:
            if start <= rva < start + size:
                return raw + rva - start
        sys.exit("address outside the sections")

    return offset, offset(resource_rva)


def entries(data, base, directory):
    named, ids = struct.unpack_from("<HH", data, base + directory + 12)
    for i in range(named + ids):
        name, target = struct.unpack_from("<II", data, base + directory + 16 + 8 * i)
        yield name, target


def find_version(data):
    offset, base = read_pe_resources(data)
    for kind, target in entries(data, base, 0):
        if kind != 16:
            continue
        _, languages = next(entries(data, base, target & 0x7FFFFFFF))
        language, leaf = next(entries(data, base, languages & 0x7FFFFFFF))
        rva, size = struct.unpack_from("<II", data, base + leaf)
        start = offset(rva)
        return language, data[start:start + size]
    sys.exit("no version information")


def read_node(block, at):
    """One node of the version tree: (key, value, children, end)."""
    length, value_length, kind = struct.unpack_from("<HHH", block, at)
    end = at + length
    key_end = at + 6
    while block[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = block[at + 6:key_end].decode("utf-16-le")
    pos = (key_end + 2 + 3) & ~3
    if kind == 1:
        value = block[pos:pos + 2 * value_length].decode("utf-16-le").rstrip("\0")
        pos += 2 * value_length
    else:
        value = block[pos:pos + value_length]
        pos += value_length
    children = []
    pos = (pos + 3) & ~3
    while pos < end:
        child = read_node(block, pos)
        children.append(child)
        pos = (child[3] + 3) & ~3
    return key, value, children, end


def main():
    data = open(sys.argv[1], "rb").read()
    language, block = find_version(data)
    print(f"language={language:04X}")
    key, fixed, children, _ = read_node(block, 0)
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed)
    assert key == "VS_VERSION_INFO" and signature == 0xFEEF04BD
    for name, ms, ls in (("fixed.file", file_ms, file_ls), ("fixed.product", product_ms, product_ls)):
        print(f"{name}={ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}")
    for key, _, tables, _ in children:
        for table, value, strings, _ in tables:
            if key == "StringFileInfo":
                for name, text, _, _ in strings:
                    print(f"{table}.{name}={text}")
            elif table == "Translation":
                lang, codepage = struct.unpack_from("<HH", value)
                print(f"translation={lang:04X}/{codepage}")


main()
