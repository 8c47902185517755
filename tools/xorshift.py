"""xorshift32: the same numbers on every Python and platform, for the asset generators."""


class XorShift32:
    def __init__(self, seed, offset):
        self.s = (seed * 2654435761 + offset) & 0xFFFFFFFF or 1

    def next_u32(self):
        s = self.s
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.s = s
        return s
