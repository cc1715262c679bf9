// The Help command: the rules on the first page, the author's notes on the
// second, each shown until the right button is pressed.
#include "dialogs/help.h"

#include <cstdint>

#include "life/field.h"
#include "ui/cp866.h"
#include "ui/font.h"
#include "ui/graphics.h"
#include "ui/layout.h"
#include "ui/mouse.h"
#include "ui/palette.h"

// Every line is padded to 48 characters but line 7, 41 long, whose first
// byte (a tab) is drawn as glyph 9 like any other byte.
const char* const help_lines[32] = {
    "Игра \"Жизнь\" придумана Джоном Конвеем в 1970 г. "_cp866,
    "Эта программа - моя версия игры для VGA и мыши. "_cp866,
    "                                                "_cp866,
    "                 Рулесы.                        "_cp866,
    "Правил не много и они давольно просты. Вот они: "_cp866,
    "                                                "_cp866,
    "1. Выживание. Выживает  клетка,  имеющая  вокруг"_cp866,
    "\t  себя 2 или 3 другие клетки.           "_cp866,
    "2. Гибель. Гибнет клетка, у  которой меньше двух"_cp866,
    "   или больше трех соседних клеток.             "_cp866,
    "3. Рождение. На пустом  месте рождается  клетка,"_cp866,
    "   если вокруг пустой клетки 3 `живых`.         "_cp866,
    "                                                "_cp866,
    "Это что  касается игры в  одну рассу. Ну а в две"_cp866,
    "поэксперементируйте! Я так уже не помню :)      "_cp866,
    "                                                "_cp866,
    "Клетку ставит и стирает левая кнопка мыши; если "_cp866,
    "вести мышь с нажатой кнопкой, рисуется линия.   "_cp866,
    "Квадрат под кнопкой Turbo выбирает цвет: красный"_cp866,
    "или зеленый. \"Две Рассы\" включает игру двух рас."_cp866,
    "С Turbo я считаю лишь клетки рядом с живыми.    "_cp866,
    "Масштаб: щелкните будущий левый верхний угол.   "_cp866,
    "                                                "_cp866,
    "Запуск пускает счет, а STOP IT !!! остановит.   "_cp866,
    "                                                "_cp866,
    "Нажмите Запуск и держите: будет ровно один шаг, "_cp866,
    "так поколения можно смотреть по одному.         "_cp866,
    "                                                "_cp866,
    "Клавиши + и - меняют скорость: от 1 до 1000     "_cp866,
    "шагов в секунду или без предела; сначала 60.    "_cp866,
    "                                                "_cp866,
    "Поля лежат в save0.dat ... save9.dat. Удачи!    "_cp866,
};

const char* const help_prompt = "Нажмите правую кнопку мыши..."_cp866;

void help_pages()
{
    MouseState mouse;
    for (int page = 0; page < 2; ++page) {
        setfillstyle(SOLID_FILL, COLOUR_WHITE);
        bar(DIALOG_LEFT, DIALOG_TOP, DIALOG_RIGHT, DIALOG_BOTTOM);
        // Sixteen lines of 16 pixels from the box's corner, the prompt two lines below.
        for (int j = 0; j < 16; ++j)
            draw_text(help_lines[16 * page + j], DIALOG_LEFT,
                      static_cast<std::int16_t>(DIALOG_TOP + 16 * j));
        draw_text(help_prompt, DIALOG_LEFT, DIALOG_TOP + 16 * 18);
        mouse_show(mouse);
        // The page is drawn at once, while the press that ended the page
        // before may still be held: only a new press ends this one.
        wait_release(BUTTON_RIGHT);
        do
            mouse_read(mouse);
        while (mouse.right != 1);
        mouse_hide(mouse);
    }
}

void help_command()
{
    help_pages();
    clear_shown();  // the caller's repaint then draws every live cell again
}
