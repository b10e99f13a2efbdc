// The two language files of the demo world, "lang/Russian.lng" and "lang/English.lng", and the
// small help documents their link entries point to.
//
// A language file holds one entry per line, numbered by the line's order: "N." and the text.
// The reader takes the text after the first "." up to a TAB, so texts hold no TAB, and it keeps
// leading and trailing blanks: several entries are glued to numbers or other texts by the
// program and carry their own blank. Where the program appends a key name (" Shift+N"), the
// text ends with ":" so the line reads "Switch on ...: Shift+N".
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tools/demoworld/demoworld.h"

namespace {

struct Entry {
  int number;
  std::string_view russian;
  std::string_view english;
};

constexpr std::string_view kReservedRu = "Резерв";
constexpr std::string_view kReservedEn = "Reserved";

// clang-format off
constexpr Entry kEntries[] = {
    {1, kReservedRu, kReservedEn},
    {2, kReservedRu, kReservedEn},
    {3, kReservedRu, kReservedEn},
    {4, kReservedRu, kReservedEn},
    {5, kReservedRu, kReservedEn},
    // Launcher captions.
    {6, "Основные настройки", "Main settings"},
    {7, "Дополнительно", "More settings"},
    {8, "Графика", "Graphics"},
    // Also glued straight after the car count on the screen, hence the leading blank.
    {9, " вагонов", " wagons"},
    {10, "вагонов с кондиционерами", "wagons with air conditioning"},
    {11, "тормозное нажатие на 100 т веса", "brake force per 100 t"},
    {12, "коэффициент сцепления", "adhesion coefficient"},
    {13, "доля композиционных колодок", "share of composite brake shoes"},
    // The launcher appends a blank and the locomotive's nominal diameter.
    {14, "диаметр бандажа, норма", "wheel diameter, nominal"},
    {15, "износ привода скоростемера", "speedometer drive wear"},
    {16, "Время старта:", "Start time:"},
    {17, "час", "h"},
    {18, "мин", "min"},
    {19, "Разрешение экрана", "Screen resolution"},
    {20, "ордината старта", "start position"},
    {21, "Зарядное давление", "Charging pressure"},
    {22, "Режим совместимости", "Compatibility mode"},
    {23, "Локомотив без воздуха", "Locomotive without air"},
    {24, "Плотность ТМ", "Brake pipe tightness"},
    // Caption of the scenario list; also heads the start line of the speed-recorder tape.
    {25, "Сценарий", "Scenario"},
    // Caption of the trainee's name; also heads the name line of the tape.
    {26, "Стажёр", "Trainee"},
    {27, "Давление в поезде", "Train pipe pressure"},
    {28, "Запуск тренажёра", "Start the simulator"},
    {29, "Расшифровка лент", "Decode tapes"},
    {30, "По умолчанию", "Defaults"},
    {31, "Писать ленту", "Record the tape"},
    {32, "Мультиплеер", "Multiplayer"},
    {33, "Поезд №", "Train No."},
    {34, "Инструкция", "Manual"},
    {35, "Если не запускается", "If it does not start"},
    // Link: the document the "does not start" button opens.
    {36, "doc/ru/start.txt", "doc/en/start.txt"},
    {37, "На весь экран", "Full screen"},
    // Group-box captions keep a blank on each side, as the built-in ones do.
    {38, " Сезон ", " Season "},
    {39, "Лето", "Summer"},
    {40, "Зима", "Winter"},
    // Directions; the tape writes them before ",<route folder>".
    {41, "Туда", "Forward"},
    {42, "Обратно", "Back"},
    {43, "Пассажирский", "Passenger"},
    {44, "Грузовой", "Freight"},
    {45, "Открыть сценарий", "Open scenario"},
    {46, " Уровень сложности ", " Difficulty "},
    // Also the pause-menu switch of novice mode.
    {47, "Новичок", "Novice"},
    {48, "Машинист", "Driver"},
    {49, "Если нет звука", "If there is no sound"},
    // Label of the freight mass and the unit glued after the train mass on the screen.
    {50, " т", " t"},
    {51, "осей", "axles"},
    // The four fixed scenario rows. The launcher stores the chosen one as "SceneryName",
    // which is read back only up to a blank, so these hold none.
    {52, "<Нет>", "<None>"},
    {53, "Пассажирский", "Passenger"},
    {54, "Скорый", "Fast"},
    {55, "Скоростной", "High-speed"},
    {56, "Зеркала заднего вида", "Rear-view mirrors"},
    // Links: the manual, the sound help and the product page (a local page in the demo).
    {57, "doc/ru/manual.txt", "doc/en/manual.txt"},
    {58, "doc/ru/sound.txt", "doc/en/sound.txt"},
    {59, "doc/ru/about.txt", "doc/en/about.txt"},
    {60, kReservedRu, kReservedEn},
    {61, kReservedRu, kReservedEn},
    {62, kReservedRu, kReservedEn},
    // Caption of the shunting start value.
    {63, "Маневры с ординаты", "Shunting from position"},
    {64, "Сжатие текстур", "Texture compression"},
    {65, kReservedRu, kReservedEn},
    {66, kReservedRu, kReservedEn},
    {67, kReservedRu, kReservedEn},
    {68, kReservedRu, kReservedEn},
    {69, kReservedRu, kReservedEn},
    {70, kReservedRu, kReservedEn},
    {71, kReservedRu, kReservedEn},
    {72, kReservedRu, kReservedEn},
    {73, kReservedRu, kReservedEn},
    {74, kReservedRu, kReservedEn},
    {75, kReservedRu, kReservedEn},
    {76, kReservedRu, kReservedEn},
    {77, kReservedRu, kReservedEn},
    {78, kReservedRu, kReservedEn},
    {79, kReservedRu, kReservedEn},
    {80, kReservedRu, kReservedEn},
    {81, kReservedRu, kReservedEn},
    // Simulator messages.
    {82, "Сохранить можно только поездку по сценарию", "Only a scenario run can be saved"},
    {83, kReservedRu, kReservedEn},
    // Followed by a blank and the saved file's path.
    {84, "Поездка сохранена:", "Run saved:"},
    // Screen: "<85>=<kWh>"; tape: "<85> <reading per section>".
    // Short: the screen's line ends before the units' status lines from x 150.
    {85, "Энергия", "Energy"},
    {86, kReservedRu, kReservedEn},
    // Tape closing line: the faults follow directly, hence the trailing blank.
    {87, "Неисправности: ", "Faults: "},
    // Fault kinds on the tape (kind 0 opens the element's contact).
    {88, "Обрыв цепи", "Open circuit"},
    {89, "Замыкание", "Short circuit"},
    {90, "Перегрев", "Overheating"},
    {91, "Отказ", "Failure"},
    // Tape closing line: the jumper wires follow directly, hence the trailing blank.
    {92, "Перемычки: ", "Jumpers: "},
    // Pointer hints on the 2D panel pages.
    {93, "Ручной тормоз затянут", "Handbrake applied"},
    {94, "Ручной тормоз отпущен", "Handbrake released"},
    {95, "Поставить перемычку", "Add a jumper wire"},
    {96, "Убрать перемычку", "Remove a jumper wire"},
    {97, "Вернуться в кабину", "Back to the cab"},
    {98, "Выйти из локомотива (до 10 км/ч)", "Step outside (below 10 km/h)"},
    // Labels of the force rows of the information panel, followed by "= <value>".
    {99, "Зазор в сцепках", "Coupler slack"},
    {100, "Сопротивление движению", "Running resistance"},
    {101, "Сила от уклона", "Grade force"},
    {102, "Сила тяги", "Traction force"},
    {103, "Тормозная сила", "Braking force"},
    {104, "Равнодействующая", "Resultant force"},
    {105, "Уклон", "Gradient"},
    {106, "Скорость", "Speed"},
    {107, "Ускорение", "Acceleration"},
    // Units glued straight after the value. Windows-1251 has no superscript two.
    {108, " км/ч", " km/h"},
    {109, " м/с^2", " m/s^2"},
    {110, kReservedRu, kReservedEn},
    {111, kReservedRu, kReservedEn},
    {112, kReservedRu, kReservedEn},
    {113, kReservedRu, kReservedEn},
    {114, kReservedRu, kReservedEn},
    {115, kReservedRu, kReservedEn},
    {116, kReservedRu, kReservedEn},
    {117, kReservedRu, kReservedEn},
    {118, kReservedRu, kReservedEn},
    {119, kReservedRu, kReservedEn},
    // Footer under the scenario briefing and its speed restrictions.
    {120, "Соблюдайте указанные ограничения", "Observe the restrictions above"},
    // Pause menu.
    {121, "Продолжить", "Resume"},
    {122, kReservedRu, kReservedEn},
    {123, "Сохранить поездку", "Save the run"},
    {124, "Выход", "Quit"},
    {125, "Освещение", "Lighting"},
    {126, "Отладка пути", "Track debug view"},
    // Multiplayer: the own train number follows directly.
    {127, "Поезд № ", "Train No. "},
    {128, "Затенение", "Sun shading"},
    {129, kReservedRu, kReservedEn},
    // Diesel hints.
    {130, "Масло не прогрето, сбросьте позиции:", "Oil still cold, lower the notches:"},
    {131, "Включите тумблер цепей управления:", "Switch on the control circuit switch:"},
    {132, kReservedRu, kReservedEn},
    {133, kReservedRu, kReservedEn},
    {134, kReservedRu, kReservedEn},
    // Driving score events, shown after "-1 ", "-2 " or "+1 ".
    {135, "Боксование", "Wheel slip"},
    {136, "Превышение скорости", "Overspeed"},
    {137, "Резкое трогание", "Harsh start"},
    {138, "Резкое торможение", "Harsh braking"},
    {139, "Подан сигнал свистком", "Whistle signal given"},
    {140, "Движение с выключенным ЭПК", "Running with the automatic stop valve off"},
    {141, "Торможение срывом ЭПК", "Braking by the automatic stop valve"},
    {142, kReservedRu, kReservedEn},
    {143, "Движение с перекрытым концевым краном", "Running with the end cock closed"},
    {144, kReservedRu, kReservedEn},
    {145, "Перегрев оборудования", "Equipment overheating"},
    // Hint line, rules shared by all locomotives. The driver's brake valve moves with "'"
    // (towards braking) and ";" (towards release), the independent one with "]" and "[".
    {146, "Сильный удар!", "Heavy impact!"},
    {147, "Авария! Сброс: F5", "Accident! Reset: F5"},
    // Followed by the key that takes power off.
    {148, "Достигнута допустимая скорость, снимите тягу:", "Speed limit reached, take off power:"},
    // 149 to 151 (and 153 to 155) are joined with the next entry as they stand: each ends so
    // that the next sentence starts after a full stop and a blank.
    {149, "КЖ на локомотивном светофоре: тормозите ('). ", "Red-yellow cab signal: apply the brakes ('). "},
    {150, "Кран машиниста в перекрышу (;). ", "Brake valve to lap (;). "},
    {151, "Идёт торможение, держите перекрышу. ", "Braking: keep the brake valve at lap. "},
    // Followed by ", " and the key that takes power off.
    {152, "Снимите тягу", "Take off power"},
    {153, "Превышение скорости: тормозите ('). ", "Too fast: apply the brakes ('). "},
    {154, "Скорость снижается: кран в перекрышу (;). ", "Slowing down: brake valve to lap (;). "},
    {155, "Скорость снижается, держите перекрышу. ", "Slowing down: keep the brake valve at lap. "},
    {156, "Превышение скорости: снимите тягу", "Too fast: take off power"},
    {157, "Напряжение контактной сети не подходит локомотиву!", "Wrong catenary voltage for this locomotive!"},
    {158, "Нажмите рукоятку бдительности", "Press the vigilance button"},
    {159, "Сработал ЭПК: остановите поезд", "Automatic stop valve tripped: stop the train"},
    // Hint line, rules of the locomotives; most are followed by the key of the action.
    {160, "Всё готово, можно ехать", "All set, you may go"},
    {161, "Отпустите вспомогательный тормоз ([)", "Release the independent brake ([)"},
    {162, "Установите реверсор:", "Set the reverser:"},
    {163, "КЖ на локомотивном светофоре: будьте готовы остановиться", "Red-yellow cab signal: be ready to stop"},
    {164, "Включите ЭПК:", "Switch on the automatic stop valve:"},
    // Brake valve on the braking side of running position, then on the release side.
    {165, "Кран машиниста в поездное положение (;)", "Brake valve to running position (;)"},
    {166, "Кран машиниста в поездное положение (')", "Brake valve to running position (')"},
    {167, "Откройте разобщительный кран крана машиниста:", "Open the brake valve isolating cock:"},
    {168, "Включите компрессор:", "Switch on the compressor:"},
    {169, "Компрессор в автоматический режим:", "Compressor switch to automatic:"},
    {170, "Поднимите токоприёмник:", "Raise the pantograph:"},
    {171, "Включите вспомогательные машины:", "Switch on the auxiliary machines:"},
    {172, "Включите главный выключатель:", "Close the main breaker:"},
    {173, "Включите зарядный агрегат:", "Switch on the battery charger:"},
    {174, "Включите тумблер на пульте:", "Switch on the desk toggle switch:"},
    {175, "Сначала верните контроллер на ноль:", "First return the controller to zero:"},
    {176, "Слишком большой ток двигателей, сбросьте позицию:", "Motor current too high, lower the notch:"},
    {177, "Включите цепи управления:", "Switch on the control circuits:"},
    {178, "Сработало реле, восстановите его:", "A relay has tripped, reset it:"},
    {179, "Сработало реле, верните контроллер:", "A relay has tripped, return the controller:"},
    // The protection relay of the ChS4 family (one entry per unit).
    {180, "Сработала защита блока 850: сбросьте позиции и снова включите ГВ",
     "Protection relay of block 850 tripped: controller to zero, then close the main breaker again"},
    {181, "Сработала защита: отключите и снова включите ГВ", "Protection tripped: open and close the main breaker"},
    {182, "Сработала защита: отключите и снова включите ГВ", "Protection tripped: open and close the main breaker"},
    // Shown after the section number: "1 секция: ...".
    {183, "секция: сработала защита", "section: protection tripped"},
    {184, "Включите ЭПТ:", "Switch on the electro-pneumatic brake:"},
    {185, "Включите выключатель тяги:", "Switch on the traction enable switch:"},
    {186, "Включите питание дисплея:", "Switch on the display power:"},
    {187, "Задайте скорость:", "Set the target speed:"},
    // May be shown after the diesel number: "1 Дизель ...".
    {188, "Дизель остановлен, запуск:", "Diesel stopped, start it:"},
    {189, "Включите тумблер на пульте:", "Switch on the desk toggle switch:"},
    // A switch that must be off while the main breaker is being closed.
    {190, "Выключите до включения ГВ:", "Switch off before closing the main breaker:"},
    {191, kReservedRu, kReservedEn},
    {192, kReservedRu, kReservedEn},
    {193, "Закройте левые двери:", "Close the left doors:"},
    {194, "Закройте правые двери:", "Close the right doors:"},
    // Tape closing line: followed by a blank and the score.
    {195, "Оценка", "Score"},
    // Launcher button shown when a newer version exists.
    {196, "Доступна новая версия!", "A new version is available!"},
    {197, "Проверьте схему тяги:", "Check the traction circuit:"},
    {198, "Включите прожектор:", "Switch on the headlight:"},
    {199, kReservedRu, kReservedEn},
    {200, kReservedRu, kReservedEn},
};
// clang-format on

constexpr int kEntryCount = 200;
static_assert(std::size(kEntries) == kEntryCount);

std::string LanguageFile(std::string_view Entry::*text) {
  std::string file;
  int expected = 1;
  for (const auto& e : kEntries) {
    const std::string_view t = e.*text;
    if (e.number != expected++) throw std::logic_error("language entries out of order at " + std::to_string(e.number));
    if (t.find_first_of("\t\r\n") != std::string_view::npos) {
      throw std::logic_error("language entry " + std::to_string(e.number) + " holds a TAB or a line break");
    }
    file.append(std::to_string(e.number)).append(".").append(t).append("\n");
  }
  return file;
}

// The documents the link entries open. The desktop shows them, so they are UTF-8.
struct Document {
  std::string_view path;
  std::string_view text;
};

constexpr Document kDocuments[] = {
    {"doc/ru/start.txt",
     "Если тренажёр не запускается\n"
     "\n"
     "Кнопка \"Если не запускается\" включает режим совместимости (облегчённая графика),\n"
     "сжатие текстур и глубину цвета 16 бит. Затем нажмите \"Запуск тренажёра\".\n"
     "\n"
     "Если окно по-прежнему не открывается:\n"
     "- выключите \"На весь экран\" и выберите разрешение не больше размера экрана;\n"
     "- проверьте, что видеодрайвер поддерживает OpenGL;\n"
     "- запустите Kestrun из терминала в папке программы и прочитайте сообщения.\n"},
    {"doc/en/start.txt",
     "If the simulator does not start\n"
     "\n"
     "The \"If it does not start\" button switches on compatibility mode (lighter graphics),\n"
     "texture compression and 16-bit colour. Then press \"Start the simulator\".\n"
     "\n"
     "If the window still does not open:\n"
     "- untick \"Full screen\" and choose a resolution no larger than the screen;\n"
     "- check that the graphics driver supports OpenGL;\n"
     "- start Kestrun from a terminal in the program folder and read its messages.\n"},
    {"doc/ru/sound.txt",
     "Если нет звука\n"
     "\n"
     "Тренажёр выводит звук через OpenAL.\n"
     "- Проверьте, что звук системы включён и выбрано нужное устройство вывода.\n"
     "- Проверьте, что установлен пакет libopenal1 и звуковой сервер работает.\n"
     "- Переменная окружения ALSOFT_DRIVERS=null отключает звук: уберите её.\n"},
    {"doc/en/sound.txt",
     "If there is no sound\n"
     "\n"
     "The simulator plays sound through OpenAL.\n"
     "- Check that system sound is on and the right output device is chosen.\n"
     "- Check that the libopenal1 package is installed and the sound server runs.\n"
     "- The environment variable ALSOFT_DRIVERS=null silences it: remove it.\n"},
    {"doc/ru/manual.txt",
     "Инструкция\n"
     "\n"
     "В лаунчере выберите локомотив, маршрут, направление, станцию, состав и время,\n"
     "затем нажмите \"Запуск тренажёра\".\n"
     "\n"
     "На уровне \"Новичок\" строка подсказки внизу экрана называет следующее действие\n"
     "и его клавишу.\n"
     "\n"
     "Клавиши:\n"
     "  Esc           меню паузы\n"
     "  ' и ;         кран машиниста: к торможению и к отпуску\n"
     "  ] и [         вспомогательный тормоз: затормозить и отпустить\n"
     "  Shift+L, L    открыть и закрыть разобщительный кран\n"
     "  F1            информационная панель\n"
     "  F2            задание сценария\n"
     "  F3, F4        схемы локомотива\n"
     "  F5            сброс после аварии\n"
     "  Numpad /      вид: кабина, локомотив снаружи, хвост поезда\n"
     "  Ctrl+Up       ускорить время\n"
     "  Shift+Backspace, Backspace  стеклоочиститель быстрее и медленнее\n"},
    {"doc/en/manual.txt",
     "Manual\n"
     "\n"
     "In the launcher choose the locomotive, route, direction, station, train and time,\n"
     "then press \"Start the simulator\".\n"
     "\n"
     "At the \"Novice\" level the hint line at the bottom of the screen names the next\n"
     "action and its key.\n"
     "\n"
     "Keys:\n"
     "  Esc           pause menu\n"
     "  ' and ;       driver's brake valve: towards braking and towards release\n"
     "  ] and [       independent brake: apply and release\n"
     "  Shift+L, L    open and close the isolating cock\n"
     "  F1            information panel\n"
     "  F2            scenario briefing\n"
     "  F3, F4        locomotive diagrams\n"
     "  F5            reset after an accident\n"
     "  Numpad /      view: cab, around the locomotive, around the last car\n"
     "  Ctrl+Up       speed up time\n"
     "  Shift+Backspace, Backspace  windscreen wiper faster and slower\n"},
    {"doc/ru/about.txt",
     "Orvantis\n"
     "\n"
     "Тренажёр машиниста локомотива: движок Vextrel, тренажёр Kestrun и лаунчер Orvantis.\n"
     "Демонстрационный мир (маршрут demo) создан вместе с программой.\n"},
    {"doc/en/about.txt",
     "Orvantis\n"
     "\n"
     "A train-driver simulator: the Vextrel engine, the Kestrun simulator and the Orvantis\n"
     "launcher. The demo world (route demo) is generated with the program.\n"},
};

}  // namespace

DEMOWORLD_STEP(11, LanguageFiles) {
  out.Text("lang/Russian.lng", LanguageFile(&Entry::russian));
  out.Text("lang/English.lng", LanguageFile(&Entry::english));
  for (const auto& d : kDocuments) out.Bytes(d.path, d.text);
}
