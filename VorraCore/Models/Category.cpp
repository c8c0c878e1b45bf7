/*
 * Builds the starting expense categories from a fixed table of name, symbol, colour and tax flag.
 */
#include "Category.h"

using namespace Qt::Literals::StringLiterals;

QList<Category> Category::defaults()
{
    // The constructor leaves id to its default initialiser, so a rule's categoryID taken from one
    // returned list matches nothing in the list of another call. The last argument is claimsTax,
    // false for Meals and Mileage alone.
    return {
        Category(u"Software & subscriptions"_s, u"app.badge"_s, u"3B6EA8"_s, true),
        Category(u"Equipment"_s, u"desktopcomputer"_s, u"5A6B7B"_s, true),
        Category(u"Travel"_s, u"airplane"_s, u"C0703A"_s, true),
        Category(u"Local transport"_s, u"car"_s, u"B5893A"_s, true),
        Category(u"Meals"_s, u"fork.knife"_s, u"A64B3C"_s, false),
        Category(u"Office & supplies"_s, u"paperclip"_s, u"6E7F3E"_s, true),
        Category(u"Rent & utilities"_s, u"house"_s, u"7A5C8E"_s, true),
        Category(u"Internet & phone"_s, u"wifi"_s, u"2F7F86"_s, true),
        Category(u"Professional fees"_s, u"briefcase"_s, u"4D5A99"_s, true),
        Category(u"Marketing"_s, u"megaphone"_s, u"B2577A"_s, true),
        Category(u"Bank & payment fees"_s, u"building.columns"_s, u"6B6B6B"_s, true),
        Category(u"Mileage"_s, u"road.lanes"_s, u"8C6D3F"_s, false),
        Category(u"Other"_s, u"tray"_s, u"7D7466"_s, true),
    };
}
