/*
 * Holds the fixed word lists and the price catalogue that the generator draws from. Each accessor
 * builds its list once, as a function-local static on its first call, and afterwards returns a
 * const reference to that same object. Callers therefore share one copy and can only read it. The
 * species table is tied to the group table by position: SpeciesSpec::group indexes
 * SpeciesGroups(), and each per-unit pose names a measure of its own group. Money is held in cents
 * and measures in tenths, as the header's fields state.
 */
#include "Vocabulary.h"

namespace Vocabulary {

// The static is built only on the first call, and C++ makes that first initialisation thread-safe.
// Later calls return the same list without rebuilding it.
const QStringList &FirstNames()
{
    // The entries mix spaces ("Mary Jo"), apostrophes ("D'Andre") and non-ASCII letters ("Łukasz",
    // "Zoë"). Any code that splits, sorts, truncates or encodes a first name meets all of these
    // cases.
    static const QStringList names {
        QStringLiteral("James"),
        QStringLiteral("Mary"),
        QStringLiteral("Robert"),
        QStringLiteral("Patricia"),
        QStringLiteral("John"),
        QStringLiteral("Jennifer"),
        QStringLiteral("Michael"),
        QStringLiteral("Linda"),
        QStringLiteral("David"),
        QStringLiteral("Elizabeth"),
        QStringLiteral("William"),
        QStringLiteral("Barbara"),
        QStringLiteral("Richard"),
        QStringLiteral("Susan"),
        QStringLiteral("Joseph"),
        QStringLiteral("Jessica"),
        QStringLiteral("Thomas"),
        QStringLiteral("Sarah"),
        QStringLiteral("Charles"),
        QStringLiteral("Karen"),
        QStringLiteral("Daniel"),
        QStringLiteral("Nancy"),
        QStringLiteral("Matthew"),
        QStringLiteral("Lisa"),
        QStringLiteral("Anthony"),
        QStringLiteral("Betty"),
        QStringLiteral("Mark"),
        QStringLiteral("Margaret"),
        QStringLiteral("Donald"),
        QStringLiteral("Sandra"),
        QStringLiteral("Steven"),
        QStringLiteral("Ashley"),
        QStringLiteral("Paul"),
        QStringLiteral("Kimberly"),
        QStringLiteral("Andrew"),
        QStringLiteral("Emily"),
        QStringLiteral("Joshua"),
        QStringLiteral("Donna"),
        QStringLiteral("Kenneth"),
        QStringLiteral("Michelle"),
        QStringLiteral("Kevin"),
        QStringLiteral("Carol"),
        QStringLiteral("Brian"),
        QStringLiteral("Amanda"),
        QStringLiteral("George"),
        QStringLiteral("Melissa"),
        QStringLiteral("Timothy"),
        QStringLiteral("Deborah"),
        QStringLiteral("Ronald"),
        QStringLiteral("Stephanie"),
        QStringLiteral("Jason"),
        QStringLiteral("Rebecca"),
        QStringLiteral("Edward"),
        QStringLiteral("Laura"),
        QStringLiteral("Jeffrey"),
        QStringLiteral("Sharon"),
        QStringLiteral("Ryan"),
        QStringLiteral("Cynthia"),
        QStringLiteral("Jacob"),
        QStringLiteral("Kathleen"),
        QStringLiteral("Gary"),
        QStringLiteral("Amy"),
        QStringLiteral("Nicholas"),
        QStringLiteral("Shirley"),
        QStringLiteral("Eric"),
        QStringLiteral("Angela"),
        QStringLiteral("Jonathan"),
        QStringLiteral("Helen"),
        QStringLiteral("Wyatt"),
        QStringLiteral("Hunter"),
        QStringLiteral("Cody"),
        QStringLiteral("Dustin"),
        QStringLiteral("Travis"),
        QStringLiteral("Dale"),
        QStringLiteral("Wade"),
        QStringLiteral("Cheyenne"),
        QStringLiteral("Dakota"),
        QStringLiteral("Shane"),
        QStringLiteral("Luke"),
        QStringLiteral("Tanner"),
        QStringLiteral("José"),
        QStringLiteral("Zoë"),
        QStringLiteral("Renée"),
        QStringLiteral("Søren"),
        QStringLiteral("Björn"),
        QStringLiteral("François"),
        QStringLiteral("Chloé"),
        QStringLiteral("Jürgen"),
        QStringLiteral("Inés"),
        QStringLiteral("Łukasz"),
        QStringLiteral("André"),
        QStringLiteral("Anaïs"),
        QStringLiteral("Mary Jo"),
        QStringLiteral("Billy Ray"),
        QStringLiteral("D'Andre"),
        QStringLiteral("Christopher"),
    };
    // The reference stays valid until program exit because the static outlives every call.
    return names;
}

const QStringList &LastNames()
{
    // Surnames include several words ("Van der Berg"), hyphens, apostrophe prefixes and accented
    // letters. "Thomas" is also in FirstNames, so a pairing of the two lists can repeat a word.
    static const QStringList names {
        QStringLiteral("Smith"),
        QStringLiteral("Johnson"),
        QStringLiteral("Williams"),
        QStringLiteral("Brown"),
        QStringLiteral("Jones"),
        QStringLiteral("Miller"),
        QStringLiteral("Davis"),
        QStringLiteral("Wilson"),
        QStringLiteral("Anderson"),
        QStringLiteral("Taylor"),
        QStringLiteral("Thomas"),
        QStringLiteral("Moore"),
        QStringLiteral("Martin"),
        QStringLiteral("Jackson"),
        QStringLiteral("Thompson"),
        QStringLiteral("White"),
        QStringLiteral("Harris"),
        QStringLiteral("Clark"),
        QStringLiteral("Lewis"),
        QStringLiteral("Robinson"),
        QStringLiteral("Walker"),
        QStringLiteral("Young"),
        QStringLiteral("Allen"),
        QStringLiteral("King"),
        QStringLiteral("Wright"),
        QStringLiteral("Scott"),
        QStringLiteral("Hill"),
        QStringLiteral("Green"),
        QStringLiteral("Adams"),
        QStringLiteral("Baker"),
        QStringLiteral("Nelson"),
        QStringLiteral("Carter"),
        QStringLiteral("Mitchell"),
        QStringLiteral("Roberts"),
        QStringLiteral("Turner"),
        QStringLiteral("Phillips"),
        QStringLiteral("Campbell"),
        QStringLiteral("Parker"),
        QStringLiteral("Evans"),
        QStringLiteral("Edwards"),
        QStringLiteral("Collins"),
        QStringLiteral("Stewart"),
        QStringLiteral("Morris"),
        QStringLiteral("Rogers"),
        QStringLiteral("Reed"),
        QStringLiteral("Cook"),
        QStringLiteral("Morgan"),
        QStringLiteral("Bell"),
        QStringLiteral("Murphy"),
        QStringLiteral("Bailey"),
        QStringLiteral("Cooper"),
        QStringLiteral("Richardson"),
        QStringLiteral("Cox"),
        QStringLiteral("Howard"),
        QStringLiteral("Ward"),
        QStringLiteral("Peterson"),
        QStringLiteral("Gray"),
        QStringLiteral("Olson"),
        QStringLiteral("Larson"),
        QStringLiteral("Hanson"),
        QStringLiteral("Swanson"),
        QStringLiteral("Lindquist"),
        QStringLiteral("Kowalski"),
        QStringLiteral("Schmidt"),
        QStringLiteral("Hoffman"),
        QStringLiteral("Yellowhorse"),
        QStringLiteral("Two Bears"),
        QStringLiteral("Van der Berg"),
        QStringLiteral("McAllister"),
        QStringLiteral("MacDonald"),
        QStringLiteral("Fitzgerald"),
        QStringLiteral("Vanderhoeven-Smythe"),
        QStringLiteral("O'Brien"),
        QStringLiteral("O'Connor"),
        QStringLiteral("O'Neil"),
        QStringLiteral("D'Angelo"),
        QStringLiteral("O'Malley"),
        QStringLiteral("D'Amato"),
        QStringLiteral("O'Rourke"),
        QStringLiteral("L'Heureux"),
        QStringLiteral("Müller"),
        QStringLiteral("Núñez"),
        QStringLiteral("Gonçalves"),
        QStringLiteral("Østergaard"),
        QStringLiteral("Béland"),
        QStringLiteral("Łukaszewski"),
        QStringLiteral("Jäger"),
        QStringLiteral("Hernández"),
    };
    return names;
}

const QStringList &StreetNames()
{
    // Some entries are two words ("Elk Horn", "Old Mill"), so a street name cannot be treated as a
    // single token.
    static const QStringList names {
        QStringLiteral("Main"),
        QStringLiteral("Elm"),
        QStringLiteral("Oak"),
        QStringLiteral("Pine"),
        QStringLiteral("Maple"),
        QStringLiteral("Cedar"),
        QStringLiteral("Aspen"),
        QStringLiteral("Willow"),
        QStringLiteral("Ridge"),
        QStringLiteral("Lakeview"),
        QStringLiteral("River"),
        QStringLiteral("Meadow"),
        QStringLiteral("Elk Horn"),
        QStringLiteral("Bitterroot"),
        QStringLiteral("Sawmill"),
        QStringLiteral("Buckskin"),
        QStringLiteral("Prairie"),
        QStringLiteral("Canyon"),
        QStringLiteral("Timber"),
        QStringLiteral("Deer Creek"),
        QStringLiteral("Juniper"),
        QStringLiteral("Sagebrush"),
        QStringLiteral("Whitetail"),
        QStringLiteral("Old Mill"),
    };
    return names;
}

const QStringList &StreetKinds()
{
    // These are suffix words only; nothing in this file joins them to StreetNames().
    static const QStringList kinds {QStringLiteral("Street"), QStringLiteral("Avenue"), QStringLiteral("Road"),
        QStringLiteral("Lane"), QStringLiteral("Drive"), QStringLiteral("Trail"), QStringLiteral("Court"),
        QStringLiteral("Way")};
    return kinds;
}

const QStringList &SecondLines()
{
    // Not every entry is a unit number: "PO Box 482" and "c/o Ranch Office" are also second lines,
    // so code reading these values cannot expect a fixed prefix.
    static const QStringList lines {QStringLiteral("Apt 4B"), QStringLiteral("Unit 12"), QStringLiteral("PO Box 482"),
        QStringLiteral("Suite 200"), QStringLiteral("Lot 17"), QStringLiteral("c/o Ranch Office")};
    return lines;
}

const QList<Place> &Places()
{
    // Rows follow Place's field order: city, state, zipStart, country. zipStart is three digits
    // for the USA ("598") and a letter-digit-letter group for Canada ("T2P"). Two cities can share
    // one prefix, as Missoula and Hamilton both use "598". City names carry spaces, an apostrophe,
    // accents and a hyphen.
    static const QList<Place> places {
        {QStringLiteral("Missoula"), QStringLiteral("MT"), QStringLiteral("598"), QStringLiteral("USA")},
        {QStringLiteral("Bozeman"), QStringLiteral("MT"), QStringLiteral("597"), QStringLiteral("USA")},
        {QStringLiteral("Billings"), QStringLiteral("MT"), QStringLiteral("591"), QStringLiteral("USA")},
        {QStringLiteral("Great Falls"), QStringLiteral("MT"), QStringLiteral("594"), QStringLiteral("USA")},
        {QStringLiteral("Kalispell"), QStringLiteral("MT"), QStringLiteral("599"), QStringLiteral("USA")},
        {QStringLiteral("Hamilton"), QStringLiteral("MT"), QStringLiteral("598"), QStringLiteral("USA")},
        {QStringLiteral("Dillon"), QStringLiteral("MT"), QStringLiteral("597"), QStringLiteral("USA")},
        {QStringLiteral("Lewistown"), QStringLiteral("MT"), QStringLiteral("594"), QStringLiteral("USA")},
        {QStringLiteral("Cody"), QStringLiteral("WY"), QStringLiteral("824"), QStringLiteral("USA")},
        {QStringLiteral("Sheridan"), QStringLiteral("WY"), QStringLiteral("828"), QStringLiteral("USA")},
        {QStringLiteral("Casper"), QStringLiteral("WY"), QStringLiteral("826"), QStringLiteral("USA")},
        {QStringLiteral("Idaho Falls"), QStringLiteral("ID"), QStringLiteral("834"), QStringLiteral("USA")},
        {QStringLiteral("Coeur d'Alene"), QStringLiteral("ID"), QStringLiteral("838"), QStringLiteral("USA")},
        {QStringLiteral("Grand Junction"), QStringLiteral("CO"), QStringLiteral("815"), QStringLiteral("USA")},
        {QStringLiteral("Durango"), QStringLiteral("CO"), QStringLiteral("813"), QStringLiteral("USA")},
        {QStringLiteral("Rapid City"), QStringLiteral("SD"), QStringLiteral("577"), QStringLiteral("USA")},
        {QStringLiteral("Bismarck"), QStringLiteral("ND"), QStringLiteral("585"), QStringLiteral("USA")},
        {QStringLiteral("Eau Claire"), QStringLiteral("WI"), QStringLiteral("547"), QStringLiteral("USA")},
        {QStringLiteral("Duluth"), QStringLiteral("MN"), QStringLiteral("558"), QStringLiteral("USA")},
        {QStringLiteral("Marquette"), QStringLiteral("MI"), QStringLiteral("498"), QStringLiteral("USA")},
        {QStringLiteral("State College"), QStringLiteral("PA"), QStringLiteral("168"), QStringLiteral("USA")},
        {QStringLiteral("San Angelo"), QStringLiteral("TX"), QStringLiteral("769"), QStringLiteral("USA")},
        {QStringLiteral("Calgary"), QStringLiteral("AB"), QStringLiteral("T2P"), QStringLiteral("Canada")},
        {QStringLiteral("Lethbridge"), QStringLiteral("AB"), QStringLiteral("T1J"), QStringLiteral("Canada")},
        {QStringLiteral("Winnipeg"), QStringLiteral("MB"), QStringLiteral("R3C"), QStringLiteral("Canada")},
        {QStringLiteral("Montréal"), QStringLiteral("QC"), QStringLiteral("H2X"), QStringLiteral("Canada")},
        {QStringLiteral("Trois-Rivières"), QStringLiteral("QC"), QStringLiteral("G9A"), QStringLiteral("Canada")},
    };
    return places;
}

namespace {

// Decodes each narrow literal as UTF-8 and appends it in order, so the result keeps the order of
// the braces. An empty initializer list yields an empty QStringList.
QStringList list(std::initializer_list<const char *> items)
{
    QStringList result;
    for (const char *item : items)
        result << QString::fromUtf8(item);
    return result;
}

// Builds the group at index 0 of SpeciesGroups(), which the BigGame enumerator in Species() relies
// on.
SpeciesGroup bigGame()
{
    // The local holds the Shoulder Mount actions only so they can be passed into the first pose
    // row. The result is the same as writing the list inline.
    const QStringList shoulder = list({"Upright", "Semi-Sneak", "Full Sneak", "Alert Left", "Alert Right"});
    // The braces follow SpeciesGroup's field order: code, poses, materials, measures, conditions,
    // retained, fish. A pose row is name, rateCents, perUnit, rateMeasure, actions. For example,
    // Shoulder Mount is a flat 65000 cents, and its rateMeasure is empty because perUnit is false.
    // Material quantities are strings such as "0.5". Measures are in tenths, so Antler Spread
    // 120..520 means 12.0 to 52.0 inches.
    return {QStringLiteral("BG"),
        {{QStringLiteral("Shoulder Mount"), 65000, false, {}, shoulder},
            {QStringLiteral("Pedestal Mount"), 85000, false, {}, list({"Upright", "Turned Left", "Turned Right"})},
            {QStringLiteral("Full Body Mount"), 240000, false, {}, list({"Standing", "Walking", "Bedded"})},
            {QStringLiteral("European Skull Mount"), 22500, false, {}, list({"Hanging", "Pedestal"})},
            {QStringLiteral("Antler Plaque"), 9500, false, {}, list({"Oval Plaque", "Shield Plaque"})}},
        {{QStringLiteral("Form"), QStringLiteral("1"), QStringLiteral("FRM")},
            {QStringLiteral("Glass Eyes"), QStringLiteral("2"), QStringLiteral("EYE")},
            {QStringLiteral("Ear Liners"), QStringLiteral("2"), QStringLiteral("EAR")},
            {QStringLiteral("Hide Paste"), QStringLiteral("0.5"), QStringLiteral("ADH")},
            {QStringLiteral("Epoxy Clay"), QStringLiteral("0.25"), QStringLiteral("CLY")},
            {QStringLiteral("Hanger Bracket"), QStringLiteral("1"), QStringLiteral("HNG")}},
        {{QStringLiteral("Eye to Nose"), QStringLiteral("inch"), 80, 160},
            {QStringLiteral("Neck Circumference"), QStringLiteral("inch"), 160, 340},
            {QStringLiteral("Antler Spread"), QStringLiteral("inch"), 120, 520}},
        list({"Excellent", "Good", "Fair - minor hair slip", "Caped and salted", "Frozen whole"}),
        list({"Antlers", "Cape", "Skull", "Hide", "Backstrap", "Hooves"}), false};
}

SpeciesGroup predators()
{
    // Rug is the only per-unit pose in this group. Its rateMeasure "Nose to Tail" matches the
    // group's first measure by name, and that measure is in feet with a range of 25..75 tenths,
    // i.e. 2.5 to 7.5 feet. At 9500 cents per foot, that span is 23750 to 71250 cents. Renaming
    // either string breaks the match.
    return {QStringLiteral("PR"),
        {{QStringLiteral("Full Body Mount"), 180000, false, {}, list({"Standing", "Snarling", "Climbing", "Walking"})},
            {QStringLiteral("Shoulder Mount"), 70000, false, {}, list({"Snarling", "Alert", "Calm"})},
            {QStringLiteral("Half Body Mount"), 110000, false, {}, list({"Wall Leaping", "Wall Climbing"})},
            {QStringLiteral("Rug"), 9500, true, QStringLiteral("Nose to Tail"), list({"Open Mouth", "Closed Mouth"})}},
        {{QStringLiteral("Form"), QStringLiteral("1"), QStringLiteral("FRM")},
            {QStringLiteral("Glass Eyes"), QStringLiteral("2"), QStringLiteral("EYE")},
            {QStringLiteral("Jaw Set"), QStringLiteral("1"), QStringLiteral("JAW")},
            {QStringLiteral("Felt Backing"), QStringLiteral("3"), QStringLiteral("FLT")},
            {QStringLiteral("Hide Paste"), QStringLiteral("0.5"), QStringLiteral("ADH")}},
        {{QStringLiteral("Nose to Tail"), QStringLiteral("foot"), 25, 75},
            {QStringLiteral("Eye to Nose"), QStringLiteral("inch"), 30, 90},
            {QStringLiteral("Neck Circumference"), QStringLiteral("inch"), 90, 300}},
        list({"Good", "Fair", "Rubbed spots", "Skinned, frozen", "Tanned hide"}),
        list({"Skull", "Hide", "Claws", "Baculum"}), false};
}

SpeciesGroup birds()
{
    // Every bird pose has a flat price, so no rateMeasure is set. Wingspan 140..720 tenths is 14.0
    // to 72.0 inches.
    return {QStringLiteral("BD"),
        {{QStringLiteral("Flying"), 42500, false, {}, list({"Wings Up", "Wings Down", "Landing", "Taking Off"})},
            {QStringLiteral("Standing"), 37500, false, {}, list({"Alert", "Preening", "Feeding", "Strutting"})},
            {QStringLiteral("Wall Mount"), 39500, false, {}, list({"Landing", "Wings Cupped"})}},
        {{QStringLiteral("Bird Body"), QStringLiteral("1"), QStringLiteral("BDY")},
            {QStringLiteral("Bird Eyes"), QStringLiteral("2"), QStringLiteral("EYE")},
            {QStringLiteral("Wire Set"), QStringLiteral("1"), QStringLiteral("WIR")},
            {QStringLiteral("Habitat Base"), QStringLiteral("1"), QStringLiteral("HAB")}},
        {{QStringLiteral("Wingspan"), QStringLiteral("inch"), 140, 720},
            {QStringLiteral("Body Length"), QStringLiteral("inch"), 70, 480}},
        list({"Good", "Shot damage", "Feathers missing", "Frozen whole"}), list({"Breast meat", "Feet", "Wing bones"}),
        false};
}

SpeciesGroup fish()
{
    // Both poses are priced per inch of "Length", which matches the first measure here. Length
    // runs 120..520 tenths, or 12.0 to 52.0 inches, so a Skin Mount at 1400 cents per inch spans
    // 16800 to 72800 cents. The final true sets the fish flag; among the five groups built in this
    // file, only this one has it set.
    return {QStringLiteral("FS"),
        {{QStringLiteral("Skin Mount"), 1400, true, QStringLiteral("Length"), list({"Jumping", "Swimming", "Feeding"})},
            {QStringLiteral("Replica"), 1650, true, QStringLiteral("Length"),
                list({"Jumping", "Swimming", "Turning"})}},
        {{QStringLiteral("Fish Form"), QStringLiteral("1"), QStringLiteral("FFM")},
            {QStringLiteral("Fish Eyes"), QStringLiteral("2"), QStringLiteral("FEY")},
            {QStringLiteral("Fin Backing"), QStringLiteral("1"), QStringLiteral("FIN")},
            {QStringLiteral("Paint Kit"), QStringLiteral("1"), QStringLiteral("PNT")}},
        {{QStringLiteral("Length"), QStringLiteral("inch"), 120, 520},
            {QStringLiteral("Girth"), QStringLiteral("inch"), 60, 260}},
        list({"Fresh frozen", "Good", "Photo and measurements only", "Fins torn"}), list({"Fillets"}), true};
}

SpeciesGroup smallGame()
{
    // This group has a single measure, and both poses have flat prices, so no pose here depends on
    // a rateMeasure.
    return {QStringLiteral("SG"),
        {{QStringLiteral("Full Body Mount"), 45000, false, {}, list({"Climbing", "Standing", "Sitting Up"})},
            {QStringLiteral("Wall Pedestal"), 49500, false, {}, list({"Climbing", "Peeking"})}},
        {{QStringLiteral("Form"), QStringLiteral("1"), QStringLiteral("FRM")},
            {QStringLiteral("Glass Eyes"), QStringLiteral("2"), QStringLiteral("EYE")},
            {QStringLiteral("Habitat Base"), QStringLiteral("1"), QStringLiteral("HAB")}},
        {{QStringLiteral("Nose to Tail"), QStringLiteral("inch"), 120, 420}}, list({"Good", "Fair", "Frozen whole"}),
        list({"Tail"}), false};
}

} // namespace

const QList<SpeciesGroup> &SpeciesGroups()
{
    // This order is what SpeciesSpec::group indexes. Inserting or reordering a builder shifts
    // every species to a different group unless the enum in Species() changes with it. Each
    // builder runs only once, when this static is first built.
    static const QList<SpeciesGroup> groups {bigGame(), predators(), birds(), fish(), smallGame()};
    return groups;
}

const QList<SpeciesSpec> &Species()
{
    // The enumerators count 0 to 4 in the same order as the builders in SpeciesGroups(). Because
    // the enum is unscoped, each value converts directly to the int group field.
    enum { BigGame, Predator, Bird, Fish, SmallGame };
    // A row is name, group, sizePercent, migratory, popularity. By the header's rule, Rocky
    // Mountain Elk's 160 weighs against the group's 65000-cent Shoulder Mount, which gives 104000.
    // Popularity sums to 147 over the table, so White-tailed Deer's 30 is about a fifth. Migratory
    // is true only on the six rows from Mallard through Mourning Dove.
    static const QList<SpeciesSpec> species {
        {QStringLiteral("White-tailed Deer"), BigGame, 100, false, 30},
        {QStringLiteral("Mule Deer"), BigGame, 100, false, 14},
        {QStringLiteral("Rocky Mountain Elk"), BigGame, 160, false, 10},
        {QStringLiteral("Shiras Moose"), BigGame, 210, false, 3},
        {QStringLiteral("Pronghorn Antelope"), BigGame, 95, false, 6},
        {QStringLiteral("Bighorn Sheep"), BigGame, 130, false, 1},
        {QStringLiteral("Mountain Goat"), BigGame, 125, false, 1},
        {QStringLiteral("Woodland Caribou"), BigGame, 170, false, 1},
        {QStringLiteral("Wild Boar"), BigGame, 90, false, 2},
        {QStringLiteral("Black Bear"), Predator, 110, false, 6},
        {QStringLiteral("Mountain Lion"), Predator, 120, false, 2},
        {QStringLiteral("Bobcat"), Predator, 70, false, 3},
        {QStringLiteral("Coyote"), Predator, 65, false, 3},
        {QStringLiteral("Red Fox"), Predator, 60, false, 2},
        {QStringLiteral("Gray Wolf"), Predator, 115, false, 1},
        {QStringLiteral("Wild Turkey"), Bird, 110, false, 8},
        {QStringLiteral("Merriam's Turkey"), Bird, 110, false, 4},
        {QStringLiteral("Ring-necked Pheasant"), Bird, 85, false, 5},
        {QStringLiteral("Ruffed Grouse"), Bird, 80, false, 2},
        {QStringLiteral("Gambel's Quail"), Bird, 70, false, 1},
        {QStringLiteral("Mallard"), Bird, 90, true, 6},
        {QStringLiteral("Wood Duck"), Bird, 95, true, 3},
        {QStringLiteral("Northern Pintail"), Bird, 95, true, 2},
        {QStringLiteral("Green-winged Teal"), Bird, 85, true, 2},
        {QStringLiteral("Canada Goose"), Bird, 130, true, 3},
        {QStringLiteral("Mourning Dove"), Bird, 60, true, 1},
        {QStringLiteral("Largemouth Bass"), Fish, 100, false, 6},
        {QStringLiteral("Rainbow Trout"), Fish, 100, false, 5},
        {QStringLiteral("Walleye"), Fish, 100, false, 4},
        {QStringLiteral("Northern Pike"), Fish, 105, false, 3},
        {QStringLiteral("Muskellunge"), Fish, 115, false, 2},
        {QStringLiteral("Chinook Salmon"), Fish, 110, false, 2},
        {QStringLiteral("Raccoon"), SmallGame, 100, false, 2},
        {QStringLiteral("Gray Squirrel"), SmallGame, 70, false, 1},
    };
    return species;
}

const QList<PricedItem> &LineItems()
{
    // A row is name, lowestCents, highestCents, taxable. For example, Rush Fee runs from 10000 to
    // 25000 cents (100.00 to 250.00) and is taxable, while Delivery is not. In every row the
    // lowest value is below the highest.
    static const QList<PricedItem> items {
        {QStringLiteral("Rush Fee"), 10000, 25000, true},
        {QStringLiteral("Crating and Shipping"), 6500, 22500, false},
        {QStringLiteral("Habitat Upgrade"), 7500, 30000, true},
        {QStringLiteral("Caping Fee"), 5000, 9500, false},
        {QStringLiteral("Skull Cleaning"), 4000, 8500, true},
        {QStringLiteral("Tanning"), 6000, 18000, true},
        {QStringLiteral("Freezer Storage"), 1500, 6000, false},
        {QStringLiteral("Delivery"), 2500, 7500, false},
        {QStringLiteral("Custom Walnut Base"), 12000, 26000, true},
        {QStringLiteral("Antler Repair"), 4500, 12000, true},
        {QStringLiteral("Restoration of Old Mount"), 9000, 20000, true},
    };
    return items;
}

const QStringList &RetainedConditions()
{
    // This list is separate from each group's own conditions list. It includes states such as
    // "Cleaned" and "Needs degreasing" that no group lists.
    static const QStringList conditions
        = list({"Good", "Fair", "Frozen", "Salted", "Dried", "Poor - hair slip", "Cleaned", "Needs degreasing"});
    return conditions;
}

const QStringList &PaymentMethods()
{
    // The entries are in alphabetical order, so a consumer showing them as given shows them
    // sorted.
    static const QStringList methods = list({"Amex", "Cash", "Check", "Discover", "Mastercard", "Visa"});
    return methods;
}

const QStringList &ProjectNotes()
{
    // Each note is a full sentence with its own punctuation, including semicolons. Code that joins
    // notes needs no added full stop.
    static const QStringList notes = list({
        "Customer wants the head turned slightly to the left.",
        "Match the reference photo; the left ear was nicked in the field.",
        "Call before delivery; customer lives out of town.",
        "Repair the broken tine before mounting.",
        "Tag number verified with the warden on intake.",
        "Customer will supply the walnut panel.",
    });
    return notes;
}

const QStringList &CustomerNotes()
{
    // Like ProjectNotes(), each entry is a finished sentence; one mentions "Bitterroot", which
    // also appears in StreetNames().
    static const QStringList notes = list({
        "Prefers a call after 6 pm.",
        "Repeat customer; guides in the Bitterroot every fall.",
        "Pays by check on delivery.",
        "Referred several hunting partners.",
        "Mailing address changes in winter.",
    });
    return notes;
}

const QStringList &HuntingClubs()
{
    // "Rod & Gun Club" holds an ampersand and "Sportsmen's Alliance" an apostrophe. Both matter
    // wherever these strings are written into markup or quoted SQL.
    static const QStringList clubs = list({"Rod & Gun Club", "Ducks Unlimited", "Elk Foundation", "Bowhunters League",
        "Trout Anglers", "Sportsmen's Alliance"});
    return clubs;
}

const QStringList &BusinessNames()
{
    // Two names contain '&' or several words. They are whole business names, unlike
    // CompanyPlaces(), whose entries are single place words.
    static const QStringList names = list({"Timberline Taxidermy", "Bitterroot Wildlife Studio",
        "Big Sky Taxidermy & Tannery", "Cedar Creek Wildlife Art", "Northern Lights Taxidermy"});
    return names;
}

const QStringList &CompanyPlaces()
{
    // Some entries are two words ("Big Sky", "Crazy Mountain"). Nothing in this file combines them
    // with SupplierKinds() or AgentKinds().
    static const QStringList places
        = list({"Northwoods", "Big Sky", "Prairie", "Timberline", "Cedar Creek", "Rocky Ridge", "Blue Lake",
            "Iron Range", "Red River", "Lone Pine", "Silver Creek", "Eagle Pass", "Bear Paw", "Crazy Mountain"});
    return places;
}

const QStringList &SupplierKinds()
{
    // "Forms & Eyes" and "Tanning Co." carry an ampersand and a full stop, so these kinds are not
    // plain words.
    static const QStringList kinds = list({"Taxidermy Supply", "Forms & Eyes", "Tannery", "Tanning Co.",
        "Fish Replicas", "Habitat Supply", "Wholesale", "Supply Co.", "Art Supply", "Chemical Co."});
    return kinds;
}

const QStringList &AgentKinds()
{
    // The agent kinds are a separate list from SupplierKinds(), and no entry appears in both.
    static const QStringList kinds
        = list({"Outfitters", "Guide Service", "Hunting Lodge", "Game Processing", "Fishing Charters"});
    return kinds;
}

const QList<SupplySpec> &Supplies()
{
    // A row is description, unit, lowestCents, highestCents. Every unit shown is at most four
    // characters, within the header's six-character limit. The felt description embeds an escaped
    // double quote as the inch mark, so it contains a literal '"'.
    static const QList<SupplySpec> supplies {
        {QStringLiteral("Deer Shoulder Form"), QStringLiteral("each"), 6500, 14500},
        {QStringLiteral("Elk Shoulder Form"), QStringLiteral("each"), 17500, 32000},
        {QStringLiteral("Glass Eyes 30mm"), QStringLiteral("pair"), 900, 2800},
        {QStringLiteral("Bird Eyes 10mm"), QStringLiteral("pair"), 250, 900},
        {QStringLiteral("Hide Paste 1 gal"), QStringLiteral("gal"), 3200, 5400},
        {QStringLiteral("Epoxy Clay 5 lb"), QStringLiteral("lb"), 2200, 4100},
        {QStringLiteral("Ear Liners, deer"), QStringLiteral("pair"), 450, 1100},
        {QStringLiteral("Tanning Solution"), QStringLiteral("gal"), 2800, 6900},
        {QStringLiteral("Fish Paint Set"), QStringLiteral("set"), 4500, 12500},
        {QStringLiteral("Habitat Base, oak"), QStringLiteral("each"), 1800, 5500},
        {QStringLiteral("Mounting Wire 16 ga"), QStringLiteral("roll"), 700, 1900},
        {QStringLiteral("Borax 25 lb"), QStringLiteral("bag"), 2100, 3800},
        {QStringLiteral("Degreaser"), QStringLiteral("gal"), 1900, 4200},
        {QStringLiteral("Hanger Bracket"), QStringLiteral("each"), 150, 600},
        {QStringLiteral("Artificial Water Resin"), QStringLiteral("qt"), 2400, 5200},
        {QStringLiteral("Bird Body Foam"), QStringLiteral("each"), 600, 2200},
        {QStringLiteral("Felt, black 60\""), QStringLiteral("yd"), 900, 1900},
        {QStringLiteral("Fish Replica Blank"), QStringLiteral("each"), 6000, 21000},
    };
    return supplies;
}

const QStringList &TaxCategories()
{
    // The categories are kept as plain labels, and "Exempt" sits in the same list as the others
    // rather than being a separate flag.
    static const QStringList categories = list({"Supplies", "Resale", "Equipment", "Shipping", "Services", "Exempt"});
    return categories;
}

} // namespace Vocabulary
