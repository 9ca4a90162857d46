#!/usr/bin/env python3
"""Writes the stand-in firmware image: SIZE bytes from a 32-bit xorshift generator seeded with SEED.

The vendor's image is not part of the sources; this one has the right size and looks like data,
so the whole upgrade road can be built and tested. Same seed and size, same bytes, on every host.
"""
import argparse
import sys


def standin_bytes(seed, size):
    state = seed & 0xFFFFFFFF or 1  # xorshift must not start at 0
    out = bytearray(size)
    for i in range(size):
        state ^= (state << 13) & 0xFFFFFFFF
        state ^= state >> 17
        state ^= (state << 5) & 0xFFFFFFFF
        out[i] = state >> 24
    return bytes(out)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--seed", type=lambda s: int(s, 0), required=True)
    ap.add_argument("--size", type=int, required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    if args.size < 0:
        sys.exit("make_standin_image: size must not be negative")
    with open(args.out, "wb") as f:
        f.write(standin_bytes(args.seed, args.size))


if __name__ == "__main__":
    main()
