#!/usr/bin/env python3
"""Writes the shipped TX46 report template and its report language files.

    python3 tools/report-template/make_report_tx46.py [PROGRAM_FOLDER]

PROGRAM_FOLDER defaults to data/home. It writes RptTemplate/Report_TX46.rptf
and RptLanguage/English.rlng and Chinese.rlng. The pages are described below
as grids (rows of cells, each cell with its id, its English and Chinese
caption or a value cell) and trend charts; the report filling writes the
values into the value cells by their ids, and the language files put the
captions into the caption cells.
"""

import os
import sys
from xml.sax.saxutils import quoteattr

A4_W, A4_H = 210.0, 297.1
LEFT, TOP = 15.0, 15.0
WIDTH = 180.0
BLACK = -16777216          # opaque black as a signed ARGB word
GREY = -5592406            # 0xFFAAAAAA
LIGHT = -2039584           # 0xFFE0E0E0
BLUE = -16763956           # 0xFF0033CC
RED = -3407872             # 0xFFCC0000
GREEN = -16738048          # 0xFF009900
HEAD_FILL = -1315861       # 0xFFEBEBEB

guid_serial = [0]


def guid(kind):
    guid_serial[0] += 1
    return "{%s-%04d}" % (kind, guid_serial[0])


def f(v):
    return "%.6f" % v


def attrs(**kw):
    return " ".join("%s=%s" % (k, quoteattr(str(v))) for k, v in kw.items())


def pen(tag, type_=0, width=1.0, colour=BLACK, dash=0):
    return ('<%s %s><PenBrush %s /></%s>' %
            (tag, attrs(Type=type_, Width=f(width), DashStyle=dash, Align=0, BgnCaps=0, EndCaps=0, LineJoin=0),
             attrs(Type=0, ForeColor=colour, BackColor=colour, HatchStyle=0), tag))


def font(tag, size, bold, colour=BLACK, name="Arial"):
    return ('<%s %s><PenBrush %s /></%s>' %
            (tag, attrs(FtName=name, Size=size, Style=1 if bold else 0, Unit=3),
             attrs(Type=0, ForeColor=colour, BackColor=colour, HatchStyle=0), tag))


def field_rc(x, y, w, h, idx=(0, 0, 0, 0)):
    return ('<FieldRc><RcIdx %s /><RcLp %s /></FieldRc>' %
            (attrs(RcL=idx[0], RcT=idx[1], RcWidth=idx[2], RcHeight=idx[3]),
             attrs(RcL=f(x), RcT=f(y), RcWidth=f(w), RcHeight=f(h))))


# A caption cell: (id, English, Chinese[, column span]). A value cell: (id, None[, span]).
# A value cell may carry fixed text: (id, None, span, "text").
class Grid:
    def __init__(self, ctrl_id, x, y, widths, row_height, rows, size=8.5, header=False, titles=False):
        self.ctrl_id, self.x, self.y = ctrl_id, x, y
        self.widths, self.row_height, self.rows = widths, row_height, rows
        self.size, self.header = size, header
        self.titles = titles  # every row a centred heading

    def xml(self):
        v = [self.x]
        for w in self.widths:
            v.append(v[-1] + w)
        h = [self.y + i * self.row_height for i in range(len(self.rows) + 1)]
        cells = []
        for r, row in enumerate(self.rows):
            col = 0
            for cell in row:
                cid, en = cell[0], cell[1]
                span = cell[2] if len(cell) > 2 and isinstance(cell[2], int) else 1
                if en is None:
                    span = cell[2] if len(cell) > 2 else 1
                    text = cell[3] if len(cell) > 3 else ""
                    caption = False
                else:
                    text = en
                    caption = True
                x0, x1 = v[col], v[col + span]
                head = (self.header and r == 0) or self.titles
                content = '<Content><Data %s />%s<TAlign %s /></Content>' % (
                    attrs(DynEdit=0 if caption else 1, Text=text),
                    font("Font", self.size, caption),
                    attrs(AlignH=0 if caption and not head else 1, AlignV=2, Format=0, Rotate=0, RotDegree=f(0)))
                border = '<Border>%s%s%s%s</Border>' % tuple(pen(t, 0, 0.5, GREY) for t in ("BorderL", "BorderT", "BorderR", "BorderB"))
                bk = ''
                mask = 0x30
                if head or (caption and col == 0):
                    bk = '<BK><Data %s /><BkBrush %s />%s%s</BK>' % (
                        attrs(HLineNUM=0, VLineNUM=0, ImagePath=""),
                        attrs(Type=0, ForeColor=HEAD_FILL, BackColor=HEAD_FILL, HatchStyle=0),
                        pen("HPen", -1), pen("VPen", -1))
                    mask |= 0x01
                cells.append('<Field><FieldBase><ID %s />%s%s%s</FieldBase>%s</Field>' % (
                    attrs(ID=cid, CtrlType=4, ValidMask=mask, GUID=guid("CELL")), bk, content, border,
                    field_rc(x0, h[r], x1 - x0, self.row_height, (col, r, span, 1))))
                col += span
            assert col == len(self.widths), (self.ctrl_id, r, col)
        lines = lambda tag, vals: '<%s Count="%d" %s />' % (
            tag, len(vals), " ".join('Line%d="%s"' % (i, f(val)) for i, val in enumerate(vals)))
        return ('<Ctrl FdCount="%d"><FieldBase><ID %s /></FieldBase>%s%s%s%s</Ctrl>' % (
            len(cells), attrs(ID=self.ctrl_id, CtrlType=2, ValidMask=32, GUID=guid("GRID")),
            field_rc(self.x, self.y, v[-1] - self.x, h[-1] - self.y), lines("HLine", h), lines("VLine", v),
            "".join(cells)))

    def captions(self):
        for row in self.rows:
            for cell in row:
                if cell[1] is not None:
                    yield self.ctrl_id, cell[0], cell[1], cell[2] if isinstance(cell[2], str) else cell[3]


def caption(cid, en, zh, span=1):
    return (cid, en, span, zh) if span != 1 else (cid, en, zh)


def value(cid, span=1, text=""):
    return (cid, None, span, text)


# The figure ids the report filling writes by: the grid line repeated at each
# time tick, the body-position polyline, the style of event marks and the
# style of trend lines.
GRID_LINE, POSITION_LINE, MARK_STYLE, TREND_STYLE = 1, 2, 3, 4


class Chart:
    def __init__(self, ctrl_id, y, low, high, ticks, position=False, style=TREND_STYLE, colour=BLUE):
        self.ctrl_id, self.y = ctrl_id, y
        self.low, self.high, self.ticks = low, high, ticks  # value axis: top value, bottom value
        self.position, self.style, self.colour = position, style, colour

    def xml(self, x=45.0, w=150.0, h=30.0):
        # Points are ruler values: x along the time side (top for the position
        # chart, bottom for the others), y along the left side.
        lt = 2 if self.position else 0
        def side(tag, small, large, start, span, count, comments=(), align=(1, 2), draw=1):
            ex = '<ExComment Count="%d" %s />' % (len(comments), " ".join(
                "Value%d=%s" % (i, quoteattr(c)) for i, c in enumerate(comments)))
            return ('<%s %s>%s%s<RulerTAlign %s />%s</%s>' % (
                tag, attrs(SmallVal=f(small), LargeVal=f(large), DrawLine=draw, LineStartVal=f(start), LineSpan=f(span),
                           LineLen=f(1.0), LineMaxNum=count, DrawComm=draw, CommFlag=2, CommStartIdx=0, CommSpan=1,
                           CommMaxNum=len(comments) if comments else count, DesimalNum=0),
                pen("RulerPen", 0, 0.5, BLACK), font("RulerFont", 6.5, False),
                attrs(AlignH=align[0], AlignV=align[1], Format=0, Rotate=0, RotDegree=f(0)), ex, tag))
        top, bottom = self.low, self.high
        if self.position:
            left = side("RulerL", 0.0, 7.0, 1.0, 1.0, 6, ("Supine", "Prone", "Right", "Left", "Headstand", "Upright"), (2, 1))
        else:
            step = (self.ticks[1] - self.ticks[0]) if len(self.ticks) > 1 else 1.0
            left = side("RulerL", top, bottom, self.ticks[0], step, len(self.ticks), tuple(str(t) for t in self.ticks), (2, 1))
        empty = lambda tag: side(tag, 0.0, 1.0, 0.0, 0.0, 0, draw=0)
        time_side = lambda tag: side(tag, 0.0, 1.0, 0.0, 0.0, 0)
        ruler = "<Ruler>%s%s%s%s</Ruler>" % (left, time_side("RulerT") if self.position else empty("RulerT"),
                                             empty("RulerR"), empty("RulerB") if self.position else time_side("RulerB"))
        figures = []
        def line(fid, points, colour, width, dash=0):
            header = attrs(ID=fid, CtrlType=7, ValidMask=-2147483616, GUID=guid("FIG"))
            pts = "".join('<Pt X="%s" Y="%s" />' % (f(px), f(py)) for px, py in points)
            figures.append((header, '<ID%%d><Data><ID %s><CtrlID %s /></ID><PtList Count="%d">%s</PtList>'
                                    '<OffSetList Count="0" /></Data>%s</ID%%d>' % (
                attrs(FigLevel=0, RulerDependLT=lt, RulerDependOffset=lt, RulerDependSize=lt, ScaleDependLT=1,
                      ScaleDependOffset=1, ScaleDependSize=1, GroupFlag=0),
                header, len(points), pts, pen("Pen", 0, width, colour, dash))))
        line(GRID_LINE, [(0.0, top), (0.0, bottom)], LIGHT, 0.5, 2)
        if self.position:
            line(POSITION_LINE, [], self.colour, 1.5)
        else:
            line(self.style, [], self.colour, 1.0)
            if self.ctrl_id == 3:
                line(MARK_STYLE, [], RED, 1.0)
        order = '<FigOrder Count="%d">%s</FigOrder>' % (len(figures), "".join(
            '<ID%d %s />' % (i, hdr) for i, (hdr, _) in enumerate(figures)))
        draw = '<DrawLine Count="%d">%s</DrawLine>' % (len(figures), "".join(
            body % (i, i) for i, (_, body) in enumerate(figures)))
        border = '<Border>%s%s%s%s</Border>' % tuple(pen(t, 0, 0.5, BLACK) for t in ("BorderL", "BorderT", "BorderR", "BorderB"))
        return ('<Ctrl FdCount="0"><FieldBase><ID %s />%s%s<LevelB>%s%s</LevelB></FieldBase>%s</Ctrl>' % (
            attrs(ID=self.ctrl_id, CtrlType=3, ValidMask=0x62, GUID=guid("CHART")), border, ruler, order, draw,
            field_rc(x, self.y, w, h)))


def header_grid(y=27.0):
    return Grid(30, LEFT, y, [25, 75, 25, 55], 7.0, [[
        caption(6, "Patient:", "姓名："), value(1), caption(8, "Printed:", "打印时间："), value(7)]])


def title_grid(text_en, text_zh):
    return Grid(1, LEFT, TOP, [WIDTH], 10.0, [[caption(1, text_en, text_zh)]], size=13, titles=True)


def page1():
    title = Grid(10, LEFT, TOP, [WIDTH], 8.0, [
        [value(1)],
        [caption(2, "Sleep Respiration Report", "睡眠呼吸监测报告")]], size=12, titles=True)
    patient = Grid(3, LEFT, 42.0, [35, 55, 35, 55], 7.0, [
        [caption(1, "Patient", "病人信息", 4)],
        [caption(2, "Name", "姓名"), value(3), caption(4, "Birth date", "出生日期"), value(5)],
        [caption(8, "Patient ID", "病历号"), value(9), caption(10, "Age", "年龄"), value(11)],
        [caption(14, "Department", "科室"), value(15), caption(16, "Sex", "性别"), value(17)],
        [caption(20, "Hospital number", "住院号"), value(21), caption(22, "Height", "身高"), value(23)],
        [caption(26, "Bed number", "床号"), value(27), caption(28, "Weight", "体重"), value(29)],
        [caption(32, "", ""), value(33), caption(34, "BMI", "体重指数"), value(35)],
    ], header=True)
    recording = Grid(2, LEFT, 94.0, [60, 120], 7.0, [
        [caption(1, "Recording", "记录时间", 2)],
        [caption(5, "Recording length", "记录时长"), value(6)],
        [caption(11, "Recording begin", "开始时间"), value(12)],
        [caption(17, "Recording end", "结束时间"), value(18)],
    ], header=True)
    summary = Grid(5, LEFT, 125.0, [80, 50, 50], 6.5, [
        [caption(1, "Summary", "分析结果"), caption(2, "Count / time", "次数 / 时间"), caption(3, "Index / share", "指数 / 比例")],
        [caption(5, "Breaths per minute", "呼吸频率（次/分）"), value(6, 2)],
        [caption(10, "Apneas and hypopneas (AHI)", "呼吸暂停低通气（AHI）"), value(11), value(12)],
        [caption(15, "  in supine position", "  仰卧位"), value(16), value(17)],
        [caption(20, "  in other positions", "  其他体位"), value(21), value(22)],
        [caption(28, "Time supine", "仰卧时间"), value(29), value(30)],
        [caption(33, "Time in other positions", "其他体位时间"), value(34), value(35)],
        [caption(38, "Time upright", "直立时间"), value(39), value(40)],
        [caption(46, "Mean SpO2", "平均血氧饱和度"), value(47, 2)],
        [caption(51, "Desaturations (ODI)", "氧减事件（ODI）"), value(52), value(53)],
        [caption(56, "Lowest SpO2", "最低血氧饱和度"), value(57, 2)],
    ], header=True)
    heads = [caption(64, "Events", "事件"), caption(65, "Count", "次数"), caption(66, "Share of time", "时间比例"),
             caption(67, "Per hour", "每小时"), caption(68, "Supine", "仰卧位"), caption(69, "Other positions", "其他体位"),
             caption(70, "Mean (s)", "平均（秒）"), caption(71, "Longest (s)", "最长（秒）")]
    def row(cap, first, skip_share=False):
        cells = [cap]
        for k in range(7):
            if skip_share and k == 1:
                cells.append(value(50, 1, "--"))
            elif skip_share and k > 1:
                cells.append(value(49 + k))
            else:
                cells.append(value(first + k))
        return cells
    events = Grid(7, LEFT, 200.0, [40, 20, 20, 20, 20, 20, 20, 20], 7.0, [
        heads,
        row(caption(7, "Apneas", "呼吸暂停"), 8),
        row(caption(16, "Obstructive", "阻塞型"), 17),
        row(caption(25, "Central", "中枢型"), 26),
        row(caption(34, "Mixed", "混合型"), 35),
        row(caption(61, "Hypopneas", "低通气"), 42),
        row(caption(62, "All events", "全部事件"), 49, True),
    ], size=8, header=True)
    return 1, [title, header_grid(33.0), patient, recording, summary, events]


def page2():
    bands = Grid(2, LEFT, 38.0, [48] + [22] * 6, 7.0,
                 [[caption(1, "Lowest SpO2 in event", "事件最低血氧")] +
                  [caption(2 + i, en, zh) for i, (en, zh) in enumerate(
                      [("Apneas", "呼吸暂停"), ("Obstructive", "阻塞型"), ("Central", "中枢型"), ("Mixed", "混合型"),
                       ("Hypopneas", "低通气"), ("All", "全部")])]] +
                 [[caption(8 + 7 * r, en, zh)] + [value(9 + 7 * r + c) for c in range(6)]
                  for r, (en, zh) in enumerate([("91-100%", "91-100%"), ("81-90%", "81-90%"), ("71-80%", "71-80%"),
                                                ("61-70%", "61-70%"), ("51-60%", "51-60%"), ("1-50%", "1-50%"),
                                                ("All", "全部")])], size=8, header=True)
    pos_rows = [("Supine", "仰卧位", 0), ("Left", "左侧卧位", 1), ("Prone", "俯卧位", 2), ("Right", "右侧卧位", 3),
                ("Upright", "直立", 4), ("Other or unknown", "其他或未知", 5)]
    positions = Grid(4, LEFT, 98.0, [60, 30, 30, 30, 30], 7.0,
                     [[caption(1, "Body position", "体位"), caption(2, "Minutes", "分钟"), caption(3, "Share", "比例"),
                       caption(4, "Changes", "变换次数"), caption(5, "Events per hour", "每小时事件")]] +
                     [[caption(6 + 5 * r, en, zh)] + [value(7 + 5 * r + c) for c in range(4)] for en, zh, r in pos_rows] +
                     [[caption(41, "All", "全部")] + [value(42 + c) for c in range(4)]], size=8, header=True)
    spo2 = Grid(6, LEFT, 158.0, [40, 25, 55, 30, 30], 7.0, [
        [caption(1, "Mean SpO2", "平均血氧"), value(2), caption(3, "Time below 90%", "低于90%时间"), value(4), value(5)],
        [caption(6, "Lowest SpO2", "最低血氧"), value(7), caption(8, "Time below 80%", "低于80%时间"), value(9), value(10)],
        [caption(11, "", ""), value(12), caption(13, "Time below 70%", "低于70%时间"), value(14), value(15)],
    ], size=8)
    band_rows = ["98-100%", "95-97%", "90-94%", "80-89%", "70-79%", "60-69%", "50-59%", "< 50%"]
    spo2_bands = Grid(7, LEFT, 183.0, [36] + [24] * 6, 7.0,
                      [[caption(8, "SpO2 band (min)", "血氧区间（分钟）")] +
                       [caption(9 + i, en, zh) for i, (en, zh) in enumerate(
                           [("Supine", "仰卧位"), ("cumulative", "累计"), ("Other", "其他体位"), ("cumulative", "累计"),
                            ("Upright", "直立"), ("cumulative", "累计")])]] +
                      [[caption(15 + 7 * r, b, b)] + [value(16 + 7 * r + c) for c in range(6)] for r, b in enumerate(band_rows)],
                      size=8, header=True)
    return 2, [title_grid("SpO2 and body position", "血氧与体位"), header_grid(), bands, positions, spo2, spo2_bands]


def page3():
    depth = Grid(2, LEFT, 38.0, [60, 30, 30, 30, 30], 7.0,
                 [[caption(1, "Desaturation depth", "氧减幅度"), caption(2, "Count", "次数"), caption(3, "Cumulative", "累计"),
                   caption(4, "Per hour", "每小时"), caption(5, "Cumulative per hour", "累计每小时")]] +
                 [[caption(6 + 5 * r, en, zh)] + [value(7 + 5 * r + c) for c in range(4)]
                  for r, (en, zh) in enumerate([("All", "全部"), ("below 5%", "小于5%"), ("5-9%", "5-9%"),
                                                ("10-19%", "10-19%"), ("20% and more", "20%及以上")])],
                 size=8, header=True)
    levels = Grid(3, LEFT, 86.0, [55] + [25] * 5, 7.0, [
        [caption(1, "End SpO2 below", "氧减终点低于")] + [caption(2 + i, t, t) for i, t in enumerate(["90%", "85%", "80%", "70%", "60%"])],
        [caption(7, "Count", "次数")] + [value(8 + i) for i in range(5)],
        [caption(13, "Per hour", "每小时")] + [value(14 + i) for i in range(5)],
    ], size=8, header=True)
    pulse = Grid(5, LEFT, 113.0, [60, 30, 30, 30, 30], 7.0,
                 [[caption(1, "Pulse (bpm)", "脉率（次/分）"), caption(2, "Mean", "平均"), caption(3, "Deviation", "标准差"),
                   caption(4, "Lowest", "最低"), caption(5, "Highest", "最高")]] +
                 [[caption(6 + 5 * r, en, zh)] + [value(7 + 5 * r + c) for c in range(4)]
                  for r, (en, zh) in enumerate([("All", "全部"), ("Supine", "仰卧位"), ("Other positions", "其他体位")])],
                 size=8, header=True)
    doctors = Grid(7, LEFT, 147.0, [45, 45, 45, 45], 8.0, [
        [caption(2, "Diagnosing physician", "诊断医师"), value(3), caption(4, "Recording physician", "记录医师"), value(5)]])
    return 3, [title_grid("Desaturations and pulse", "氧减与脉率"), header_grid(), depth, levels, pulse, doctors]


def page4():
    charts = [
        Chart(2, 40.0, 0.0, 7.0, [], position=True),
        Chart(3, 74.0, 165.0, 50.0, [100, 90, 80, 70, 60, 50], colour=BLUE),
        Chart(4, 108.0, 200.0, 30.0, [200, 160, 120, 80, 40], colour=GREEN),
        Chart(5, 142.0, 120.0, 0.0, [120, 90, 60, 30, 0], style=MARK_STYLE, colour=RED),
        Chart(6, 176.0, 120.0, 0.0, [120, 90, 60, 30, 0], style=MARK_STYLE, colour=RED),
        Chart(7, 210.0, 120.0, 0.0, [120, 90, 60, 30, 0], style=MARK_STYLE, colour=RED),
        Chart(8, 244.0, 120.0, 0.0, [120, 90, 60, 30, 0], style=MARK_STYLE, colour=RED),
    ]
    names = [("Body position", "体位"), ("SpO2 (%)", "血氧（%）"), ("Pulse (bpm)", "脉率（次/分）"),
             ("Obstructive apneas (s)", "阻塞型暂停（秒）"), ("Central apneas (s)", "中枢型暂停（秒）"),
             ("Mixed apneas (s)", "混合型暂停（秒）"), ("Hypopneas (s)", "低通气（秒）")]
    # One title cell beside each chart (rows of 30 mm with 4 mm between).
    rows = []
    for i, (en, zh) in enumerate(names):
        rows.append([caption(2 + i, en, zh)])
        if i < len(names) - 1:
            rows.append([value(20 + i)])
    titles = TitleColumn(10, rows)
    return 4, [title_grid("Trends of the night", "夜间趋势"), header_grid(), titles] + charts


class TitleColumn(Grid):
    """A grid of alternating 30 mm title rows and 4 mm gaps beside the charts."""

    def __init__(self, ctrl_id, rows):
        super().__init__(ctrl_id, LEFT, 40.0, [28], 0, rows, size=7.5)

    def xml(self):
        saved = self.rows
        heights = [30.0 if i % 2 == 0 else 4.0 for i in range(len(saved))]
        ys = [self.y]
        for hgt in heights:
            ys.append(ys[-1] + hgt)
        cells = []
        for r, row in enumerate(saved):
            cid, en = row[0][0], row[0][1]
            text = en if en is not None else ""
            content = '<Content><Data %s />%s<TAlign %s /></Content>' % (
                attrs(DynEdit=0, Text=text), font("Font", self.size, True),
                attrs(AlignH=0, AlignV=1, Format=0, Rotate=0, RotDegree=f(0)))
            cells.append('<Field><FieldBase><ID %s />%s</FieldBase>%s</Field>' % (
                attrs(ID=cid, CtrlType=4, ValidMask=0x10, GUID=guid("CELL")), content,
                field_rc(self.x, ys[r], 28.0, heights[r], (0, r, 1, 1))))
        lines = lambda tag, vals: '<%s Count="%d" %s />' % (
            tag, len(vals), " ".join('Line%d="%s"' % (i, f(val)) for i, val in enumerate(vals)))
        return ('<Ctrl FdCount="%d"><FieldBase><ID %s /></FieldBase>%s%s%s%s</Ctrl>' % (
            len(cells), attrs(ID=self.ctrl_id, CtrlType=2, ValidMask=0, GUID=guid("GRID")),
            field_rc(self.x, self.y, 28.0, ys[-1] - self.y), lines("HLine", ys), lines("VLine", [self.x, self.x + 28.0]),
            "".join(cells)))


PAGES = [page1, page2, page3, page4]

UNIT_WORDS = [("Hour", "h", "小时"), ("Minute", "m", "分"), ("Second", "s", "秒"), ("Male", "Male", "男"),
              ("Female", "Female", "女"), ("Times", "Times", "次"), ("Timeshour", "Times/h", "次/小时"),
              ("Minutes", "Minutes", "分钟"), ("Supine", "Supine", "仰卧"), ("Prone", "Prone", "俯卧"),
              ("Right", "Right", "右侧"), ("Left", "Left", "左侧"), ("Headstand", "Headstand", "倒立"),
              ("Upright", "Upright", "直立")]


def template_xml(pages):
    info = attrs(PaperType=0, Unit=0, PaperDirect=0, LeftMargin=1, LeftMarginVal=f(LEFT), TopMargin=1,
                 TopMarginVal=f(TOP), RightMargin=1, RightMarginVal=f(LEFT), BottomMargin=1,
                 BottomMarginVal=f(12.0), VSpan=f(4.0), HSpan=f(0.0), DrawPageNum=1, PageNumStyle=1, PageNumPos=0)
    out = ['<?xml version="1.0" encoding="utf-8" standalone="yes" ?>',
           '<Report PageCount="%d">' % len(pages),
           '  <PageInfo %s>%s%s%s%s</PageInfo>' % (info, pen("PenLeft", -1), pen("PenTop", -1), pen("PenRight", -1),
                                                   pen("PenBottom", -1))]
    for group, controls in pages:
        out.append('  <Page Count="%d">' % len(controls))
        out.append('    <PageField><FieldBase><ID %s /></FieldBase>%s</PageField>' % (
            attrs(ID=group, CtrlType=0, ValidMask=0, GUID=guid("PAGE")), field_rc(0, 0, A4_W, A4_H)))
        for c in controls:
            out.append('    ' + c.xml())
        out.append('  </Page>')
    out.append('</Report>')
    return "\n".join(out) + "\n"


def language(pages, zh):
    out = ["; Report captions: [page group], control.cell=text. Written by",
           "; tools/report-template/make_report_tx46.py; edit there.", ""]
    for group, controls in pages:
        out.append("[%d]" % group)
        for c in controls:
            if isinstance(c, Grid):
                for ctrl, cell, en, zh_text in c.captions():
                    if en:
                        out.append("%d.%d=%s" % (ctrl, cell, zh_text if zh else en))
        out.append("")
    out.append("[Total]")
    for key, en, zh_text in UNIT_WORDS:
        out.append("%s=%s" % (key, zh_text if zh else en))
    return "\n".join(out) + "\n"


def captions_of(self):
    for row in self.rows:
        for cell in row:
            if cell[1] is not None:
                zh = cell[3] if len(cell) > 3 else cell[2]
                yield self.ctrl_id, cell[0], cell[1], zh


Grid.captions = captions_of


def main():
    home = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "data", "home")
    pages = [p() for p in PAGES]
    os.makedirs(os.path.join(home, "RptTemplate"), exist_ok=True)
    os.makedirs(os.path.join(home, "RptLanguage"), exist_ok=True)
    with open(os.path.join(home, "RptTemplate", "Report_TX46.rptf"), "w", encoding="utf-8", newline="\n") as out:
        out.write(template_xml(pages))
    for name, zh in (("English", False), ("Chinese", True)):
        with open(os.path.join(home, "RptLanguage", name + ".rlng"), "w", encoding="utf-8", newline="\n") as out:
            out.write(language(pages, zh))


if __name__ == "__main__":
    main()
