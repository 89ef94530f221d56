/*
 * Holds the names, titles and descriptions of four cities in English and Russian and writes them
 * out as one XML document. MissionTextsXml walks the table city by city and hands each language
 * pair to Row, which appends one element to a growing string. The keys are not stored but built
 * from positions in the table, so moving an entry changes the key its text appears under.
 */
#include "tools/citygen/Texts.h"

#include <array>

namespace citygen {

namespace {

// Points at string literals, which live as long as the program, so nothing is owned or freed. Both
// pointers must be set: Row appends them as C strings, and doing that with a null pointer is
// undefined behaviour.
struct Text {
    const char* en;
    const char* ru;
};

// The table fills these fields by position, so their order here has to match the order of the
// braces there. Entry m of titles belongs to entry m of descriptions; a story moved in one array
// must move in the other. Each array needs all six entries, because std::array accepts a shorter
// list and leaves the rest as null pointers.
struct CityTexts {
    Text name;
    Text freeTitle;
    Text freeDesc;
    std::array<Text, 6> titles;
    std::array<Text, 6> descriptions;
};

// Stories match the missions' checkpoint counts: 2, 3, 3, 4, 5 and 6.
const std::array<CityTexts, 4> kTexts = {{
    {{"Midtown", "Мидтаун"},
     {"Free ride: Midtown", "Свободная езда: Мидтаун"},
     {"Cruise the avenues between the towers, collect coins and keep an eye on the fuel gauge.",
      "Катайтесь по проспектам между небоскрёбами, собирайте монеты и следите за уровнем топлива."},
     {{{"First Shift", "Первая смена"},
       {"Rush Hour", "Час пик"},
       {"Late for the Meeting", "Опоздание на встречу"},
       {"Park Loop", "Круг у парка"},
       {"Night Express", "Ночной экспресс"},
       {"King of Midtown", "Король Мидтауна"}}},
     {{{"The courier office needs a new driver. Deliver two urgent parcels across the business district before the clock runs out.",
        "Курьерской службе нужен новый водитель. Доставьте две срочные посылки через деловой квартал, пока не вышло время."},
       {"Offices are closing and the avenues are filling up. Weave through the traffic and reach every checkpoint in time.",
        "Офисы закрываются, и проспекты заполняются машинами. Лавируйте в потоке и успейте к каждой контрольной точке."},
       {"A banker left his briefcase in your car. Get it to his tower on the other side of town before the meeting starts.",
        "Банкир забыл портфель в вашей машине. Доставьте его в башню на другом конце центра до начала встречи."},
       {"Show the city what you can do: four checkpoints past the park and down the boulevard.",
        "Покажите городу, на что вы способны: четыре контрольные точки мимо парка и по бульвару."},
       {"The night printing house is waiting for the morning papers. Five drops, no time to lose.",
        "Ночная типография ждёт утренние газеты. Пять точек доставки — и ни секунды лишней."},
       {"The final test of downtown: six checkpoints across the whole grid. Beat the clock and the city is yours.",
        "Последнее испытание в центре: шесть контрольных точек по всей сетке улиц. Обгоните время — и город ваш."}}}},
    {{"Maple Grove", "Кленовая Роща"},
     {"Free ride: Maple Grove", "Свободная езда: Кленовая Роща"},
     {"Roll along quiet curving streets past gardens and cul-de-sacs, picking up coins on the way.",
      "Прокатитесь по тихим извилистым улочкам мимо садов и тупиков, собирая монеты по пути."},
     {{{"Paper Round", "Разносчик газет"},
       {"Pizza Before It Cools", "Пицца, пока горячая"},
       {"School Run", "В школу без опозданий"},
       {"Lost Dog", "Потерявшийся пёс"},
       {"Garden Show", "Садовая выставка"},
       {"Grand Tour of the Grove", "Большой тур по Роще"}}},
     {{{"Two houses on the round still wait for their morning paper, and the neighbours are watching.",
        "Два дома на маршруте всё ещё ждут утреннюю газету, а соседи уже смотрят в окна."},
       {"Three hungry families ordered dinner. Get the pizza to them while it is still hot.",
        "Три голодные семьи заказали ужин. Довезите пиццу, пока она не остыла."},
       {"The bell rings soon. Pick up the kids along the crescents and get them to school on time.",
        "Скоро звонок. Соберите детей на полукруглых улицах и успейте к началу уроков."},
       {"Rex has slipped out of his garden again. Check the four places where he was seen before he wanders off.",
        "Рекс снова сбежал из сада. Проверьте четыре места, где его видели, пока он не убежал дальше."},
       {"The flower show opens in an hour and the five judges are scattered across the suburb. Bring them all in.",
        "Выставка цветов открывается через час, а пятеро судей разъехались по всему району. Соберите их всех."},
       {"The longest run in Maple Grove: six checkpoints through every curve and corner of the suburb.",
        "Самый длинный маршрут в Кленовой Роще: шесть контрольных точек через каждый поворот и закоулок."}}}},
    {{"Saltwater Docks", "Солёные доки"},
     {"Free ride: Saltwater Docks", "Свободная езда: Солёные доки"},
     {"Race down the long quays between warehouses and cranes, and grab every coin the dockers dropped.",
      "Гоняйте по длинным причалам между складами и кранами и подбирайте монеты, оброненные докерами."},
     {{{"Customs Papers", "Таможенные бумаги"},
       {"Cargo Check", "Проверка груза"},
       {"Spare Parts", "Запчасти"},
       {"Fish Market", "Рыбный рынок"},
       {"Harbour Sprint", "Портовый спринт"},
       {"Last Ship Out", "Последний рейс"}}},
     {{{"A ship cannot leave without its papers. Carry them from the port office to the quay.",
        "Судно не может уйти без документов. Доставьте их из портовой конторы на причал."},
       {"The inspector must see three container yards before the tide turns. Drive him round.",
        "Инспектор должен осмотреть три контейнерные площадки до смены прилива. Отвезите его."},
       {"A crane has broken down and the whole pier is waiting. Rush the spare parts across the docks.",
        "Сломался кран, и весь пирс стоит. Срочно доставьте запчасти через доки."},
       {"The morning catch spoils fast. Take the fish from the piers to four market stalls.",
        "Утренний улов быстро портится. Доставьте рыбу с пирсов к четырём рыночным прилавкам."},
       {"The dockers bet that nobody covers the long straights in time. Prove them wrong.",
        "Докеры спорят, что никто не пройдёт длинные прямые вовремя. Докажите обратное."},
       {"The last ship of the season sails tonight. Six stops from one end of the port to the other, and it will not wait.",
        "Сегодня ночью уходит последнее судно сезона. Шесть остановок от края до края порта, и ждать оно не будет."}}}},
    {{"Eagle Hill", "Орлиный Холм"},
     {"Free ride: Eagle Hill", "Свободная езда: Орлиный Холм"},
     {"Climb the winding roads to the old town on the summit, enjoy the view and look for coins on the way down.",
      "Поднимитесь по серпантину к старому городу на вершине, полюбуйтесь видом и ищите монеты на обратном пути."},
     {{{"Up the Hill", "В гору"},
       {"Postal Route", "Почтовый маршрут"},
       {"Wedding Bells", "Свадебные колокола"},
       {"Bend Master", "Мастер поворотов"},
       {"Market Day", "Базарный день"},
       {"Crown of Eagle Hill", "Корона Орлиного Холма"}}},
     {{{"The bakery in the old town has run out of flour. Take the sacks along the winding roads.",
        "В пекарне старого города закончилась мука. Отвезите мешки по извилистым дорогам."},
       {"Letters for the villas on the slopes. Three stops, and every road bends.",
        "Письма для вилл на склонах. Три остановки, и каждая дорога петляет."},
       {"The bride is ready, but the guests are spread all over the hill. Gather them before the bells ring.",
        "Невеста готова, а гости разбрелись по всему холму. Соберите их, пока не зазвонили колокола."},
       {"Local drivers say these winding roads cannot be taken fast. Show them how it is done.",
        "Местные водители говорят, что эти извилистые дороги нельзя пройти быстро. Покажите им, как это делается."},
       {"Farmers from the valley need their goods at five stalls of the market. Up and down the hill you go.",
        "Фермерам из долины нужно доставить товар к пяти прилавкам рынка. Вверх и вниз по холму!"},
       {"The ultimate challenge: six checkpoints between the valley and the summit. Only the best make it.",
        "Главное испытание: шесть контрольных точек между долиной и вершиной. Справятся только лучшие."}}}},
}};

// Appends to out and leaves what is already there. Key and texts go in exactly as given, without
// XML escaping, so a new text must not contain a double quote, an ampersand or a less-than sign.
// Apostrophes are fine, because the attributes are enclosed in double quotes.
void Row(std::string& out, const std::string& key, const Text& t) {
    // For the key location2_name this gives <location2_name EN="Maple Grove" RU="..."/>, indented
    // by two spaces. The key is used as the element name, so it must start with a letter and hold
    // no spaces.
    out += "  <" + key + " EN=\"" + t.en + "\" RU=\"" + t.ru + "\"/>\n";
}

}  // namespace

// Builds the whole document in memory and returns it; writing it anywhere is left to the caller.
// The result depends on the table alone, so repeated calls give the same text.
std::string MissionTextsXml() {
    // The header promises UTF-8, and the Russian strings are copied byte for byte, so the literals
    // must be compiled as UTF-8 too.
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Localization>\n";
    for (std::size_t c = 0; c < kTexts.size(); ++c) {
        // Keys count from 1 while the array counts from 0. Index 1 is Maple Grove and index 2
        // Saltwater Docks, which agrees with the location numbers 2 and 3 set in MakeSuburb and
        // MakePort. A new city therefore has to go where its location number says.
        const std::string loc = std::to_string(c + 1);
        const CityTexts& t = kTexts[c];
        Row(out, "location" + loc + "_name", t.name);
        Row(out, "freeride_loc" + loc + "_title", t.freeTitle);
        Row(out, "freeride_loc" + loc + "_desc", t.freeDesc);
        // The bound repeats the size of the two arrays in CityTexts. If the number of missions
        // changes, all three must change together.
        for (std::size_t m = 0; m < 6; ++m) {
            // With c = 2 and m = 0 the base is mission_loc3_1, so "Customs Papers" appears under
            // mission_loc3_1_title and its story under mission_loc3_1_desc.
            const std::string base = "mission_loc" + loc + "_" + std::to_string(m + 1);
            Row(out, base + "_title", t.titles[m]);
            Row(out, base + "_desc", t.descriptions[m]);
        }
    }
    // Closes the root element opened in the first string. Each city adds 3 + 2 * 6 = 15 rows, so
    // the four cities give 60 between the two tags.
    out += "</Localization>\n";
    return out;
}

}  // namespace citygen
