/*
 * Splits a record into references to its own members at compile time, so the tests can read or
 * change each one without going through the field table's accessors. The table supplies only its
 * row count, which selects one branch of withRecordMembers; that branch binds the members and
 * hands them to the callable, whose result is passed back. recordMember is built on this and picks
 * a single member by index. The field test pairs that index with the table row of the same index,
 * so rows must stand in declaration order.
 */
#pragma once

#include "Models/JSON/RecordCodec.h"

#include <cstddef>
#include <tuple>
#include <type_traits>

// A record's members in declaration order, taken apart by a structured binding of exactly as many
// names as the record's field table (RecordFieldLists.h) has rows. The binding is the check: a
// record with a member its table lacks, or a table with a row too many, does not compile here.

template <typename R>
constexpr std::size_t kRecordRows = RecordCodec::RecordFields<std::remove_const_t<R>>::list.size();

// Expects `rows`, `record` and `use` in the enclosing function. The trailing else chains each
// expansion to the next, so the last one must be followed by a block. `auto&` binds to the record
// itself, not to a copy: assignments made in `use` reach the caller's record, and a const record
// gives const members.
#define VORRA_RECORD_MEMBERS(count, ...)                                                                               \
    if constexpr (rows == count) {                                                                                     \
        auto& [__VA_ARGS__] = record;                                                                                  \
        return use(__VA_ARGS__);                                                                                       \
    } else

// Calls use(member, …) with every member of the record, in declaration order.
template <typename R, typename Use>
decltype(auto) withRecordMembers(R& record, Use&& use)
{
    // Depends on R, so the branches not chosen are discarded without being instantiated. Otherwise
    // every binding with the wrong number of names would fail to compile.
    constexpr std::size_t rows = kRecordRows<R>;
    // The number must equal the count of names after it. A record with three rows skips the first
    // two lines and binds a, b and c in the third; if it had four members, that binding would be
    // the compile error.
    VORRA_RECORD_MEMBERS(1, a)
    VORRA_RECORD_MEMBERS(2, a, b)
    VORRA_RECORD_MEMBERS(3, a, b, c)
    VORRA_RECORD_MEMBERS(4, a, b, c, d)
    VORRA_RECORD_MEMBERS(5, a, b, c, d, e)
    VORRA_RECORD_MEMBERS(6, a, b, c, d, e, f)
    VORRA_RECORD_MEMBERS(7, a, b, c, d, e, f, g)
    VORRA_RECORD_MEMBERS(8, a, b, c, d, e, f, g, h)
    VORRA_RECORD_MEMBERS(9, a, b, c, d, e, f, g, h, i)
    VORRA_RECORD_MEMBERS(10, a, b, c, d, e, f, g, h, i, j)
    VORRA_RECORD_MEMBERS(11, a, b, c, d, e, f, g, h, i, j, k)
    VORRA_RECORD_MEMBERS(12, a, b, c, d, e, f, g, h, i, j, k, l)
    VORRA_RECORD_MEMBERS(13, a, b, c, d, e, f, g, h, i, j, k, l, m)
    VORRA_RECORD_MEMBERS(14, a, b, c, d, e, f, g, h, i, j, k, l, m, n)
    VORRA_RECORD_MEMBERS(15, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o)
    VORRA_RECORD_MEMBERS(16, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p)
    VORRA_RECORD_MEMBERS(17, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q)
    VORRA_RECORD_MEMBERS(18, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r)
    VORRA_RECORD_MEMBERS(19, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s)
    VORRA_RECORD_MEMBERS(20, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t)
    VORRA_RECORD_MEMBERS(21, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u)
    VORRA_RECORD_MEMBERS(22, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v)
    VORRA_RECORD_MEMBERS(23, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w)
    VORRA_RECORD_MEMBERS(24, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x)
    VORRA_RECORD_MEMBERS(25, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y)
    VORRA_RECORD_MEMBERS(26, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z)
    VORRA_RECORD_MEMBERS(27, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z, A)
    VORRA_RECORD_MEMBERS(28, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z, A, B)
    VORRA_RECORD_MEMBERS(29, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z, A, B, C)
    VORRA_RECORD_MEMBERS(30, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z, A, B, C, D)
    VORRA_RECORD_MEMBERS(
        31, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z, A, B, C, D, E)
    VORRA_RECORD_MEMBERS(
        32, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z, A, B, C, D, E, F)
    VORRA_RECORD_MEMBERS(
        33, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z, A, B, C, D, E, F, G)
    VORRA_RECORD_MEMBERS(
        34, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z, A, B, C, D, E, F, G, H)
    VORRA_RECORD_MEMBERS(
        35, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z, A, B, C, D, E, F, G, H, I)
    VORRA_RECORD_MEMBERS(
        36, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z, A, B, C, D, E, F, G, H, I, J)
    VORRA_RECORD_MEMBERS(37, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z, A, B, C, D,
        E, F, G, H, I, J, K)
    VORRA_RECORD_MEMBERS(38, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z, A, B, C, D,
        E, F, G, H, I, J, K, L)
    VORRA_RECORD_MEMBERS(39, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z, A, B, C, D,
        E, F, G, H, I, J, K, L, M)
    VORRA_RECORD_MEMBERS(40, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z, A, B, C, D,
        E, F, G, H, I, J, K, L, M, N)
    {
        // Reached when no line matches, as with 41 rows. Without the assertion such a record would
        // compile and `use` would silently never be called. A line added for 41 needs this limit
        // and its message raised too.
        static_assert(rows <= 40, "a record of more than 40 members needs more lines above");
    }
}

#undef VORRA_RECORD_MEMBERS

// The member at `index` in declaration order.
template <std::size_t index, typename R>
auto& recordMember(R& record)
{
    // std::tie holds references, so the result refers to the record's member and stays valid after
    // the temporary tuple is gone. The explicit `auto&` return keeps it a reference; a plain
    // lambda return would yield a copy, which recordMember's own `auto&` could not bind. Index 1
    // of a three-member record gives the second member, and an index past the last does not
    // compile.
    return withRecordMembers(
        record, [](auto&... members) -> auto& { return std::get<index>(std::tie(members...)); });
}
