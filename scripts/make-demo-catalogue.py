#!/usr/bin/env python3
"""Writes the demo shop's catalogue files under server/demo/catalogue.

The files are kept in the repository; run this again only to change the catalogue
(a fixed seed makes the output the same every time):

    python3 scripts/make-demo-catalogue.py

classes.json   the class tree: top classes, their sub-classes and their tail classes
brands.json    brands, each with the top class it sells in
goods.json     the goods with prices, options and stock, parameters, description and gifts
albums.json    collections of goods with an end of sale
hotwords.json  the search hot words
home.json      the home feed as references ({"Goods": id}, {"Collection": id}, ...)
tickets.json   the coupon rules

It also writes scripts/pictures/demo-pictures.json, the goods pictures and banners these
files name, which scripts/pictures/make-demo-pictures.py draws from the icon set, and gives
the goods lines of server/demo/orders.json their goods' names, pictures and old prices. Run
scripts/make-demo-reviews.py after it.

The shipping rule is server/demo/shipping.json, which the shop charges by: the goods' postage
texts and the about page's delivery line are written from it, so they say what the shop
charges.

Times are hours from the shop's start (brands' and albums' "EndsAfterHours"), so a demo
always shows sales still running; the goods lists' on-sale dates only order them.
"""

import json
import os
import random

random.seed(20261213)

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "server", "demo", "catalogue")
PICTURE_PLAN = os.path.join(HERE, "pictures", "demo-pictures.json")
SHIPPING_RULE = os.path.join(ROOT, "..", "shipping.json")
ABOUT_PAGE = os.path.join(ROOT, "..", "pages", "wap", "aboutus1.html")
VARIANTS = 4        # colourings of each goods picture: images/goods/<icon>-1.jpg ... -4.jpg
GOODS_PER_TAIL = 30  # at least: three pages of a tail class's list

# Top class -> sub-classes -> tail classes with the nouns their goods are named from,
# the colours and styles their options take, and their parameter rows.
TREE = [
    ("母婴", [
        ("奶粉", [("婴儿奶粉", ["婴儿配方奶粉", "有机奶粉", "羊奶粉"]),
                  ("成长奶粉", ["儿童成长奶粉", "学生高钙奶粉", "益生菌奶粉"])]),
        ("纸尿裤", [("纸尿裤", ["超薄纸尿裤", "夜用纸尿裤", "透气纸尿裤"]),
                    ("拉拉裤", ["成长拉拉裤", "学步拉拉裤"])]),
        ("喂养用品", [("奶瓶", ["玻璃奶瓶", "宽口径奶瓶", "防胀气奶瓶"]),
                      ("辅食", ["婴儿米粉", "果泥", "磨牙饼干"])]),
    ]),
    ("美妆", [
        ("护肤", [("面霜", ["保湿面霜", "修护面霜", "滋润晚霜"]),
                  ("精华", ["玻尿酸精华", "维C精华液", "抗皱精华"])]),
        ("彩妆", [("口红", ["丝绒口红", "滋润唇膏", "哑光唇釉"]),
                  ("粉底", ["轻薄粉底液", "遮瑕气垫", "控油粉饼"])]),
        ("香水", [("女士香水", ["花香淡香水", "果香香水"]),
                  ("男士香水", ["木质古龙水", "清新男士香水"])]),
    ]),
    ("服饰", [
        ("女装", [("连衣裙", ["碎花连衣裙", "针织连衣裙", "雪纺长裙"]),
                  ("针织衫", ["羊毛开衫", "高领毛衣", "宽松针织衫"])]),
        ("男装", [("衬衫", ["纯棉衬衫", "牛津纺衬衫", "法兰绒格子衬衫"]),
                  ("夹克", ["立领夹克", "工装外套", "牛仔夹克"])]),
        ("配饰", [("围巾", ["羊绒围巾", "格纹围巾", "真丝方巾"]),
                  ("帽子", ["针织帽", "棒球帽", "渔夫帽"])]),
    ]),
    ("鞋包", [
        ("女鞋", [("运动鞋", ["透气跑步鞋", "厚底老爹鞋", "休闲板鞋"]),
                  ("高跟鞋", ["尖头高跟鞋", "粗跟单鞋", "绑带凉鞋"])]),
        ("箱包", [("双肩包", ["通勤双肩包", "电脑背包", "学生书包"]),
                  ("旅行箱", ["万向轮拉杆箱", "铝框行李箱", "登机箱"])]),
    ]),
    ("食品", [
        ("休闲零食", [("坚果", ["每日坚果", "碧根果", "夏威夷果"]),
                      ("饼干", ["黄油曲奇", "苏打饼干", "全麦饼干"])]),
        ("茶饮冲调", [("茶叶", ["西湖龙井", "安溪铁观音", "云南普洱"]),
                      ("咖啡", ["挂耳咖啡", "冻干咖啡粉", "咖啡豆"])]),
        ("粮油", [("大米", ["五常大米", "东北珍珠米"]),
                  ("食用油", ["压榨花生油", "橄榄油", "菜籽油"])]),
    ]),
    ("数码", [
        ("手机配件", [("充电器", ["快充充电器", "无线充电板", "移动电源"]),
                      ("耳机", ["蓝牙耳机", "降噪耳机", "运动耳机"])]),
        ("电脑外设", [("键盘", ["机械键盘", "静音键盘", "蓝牙键盘"]),
                      ("鼠标", ["无线鼠标", "游戏鼠标", "人体工学鼠标"])]),
    ]),
    ("家居", [
        ("床上用品", [("四件套", ["纯棉四件套", "天丝四件套", "磨毛四件套"]),
                      ("枕头", ["乳胶枕", "记忆棉枕", "荞麦枕"])]),
        ("厨房用具", [("炒锅", ["不粘炒锅", "铸铁炒锅", "麦饭石炒锅"]),
                      ("刀具", ["不锈钢刀具套装", "陶瓷刀", "水果刀"])]),
        ("收纳整理", [("收纳箱", ["折叠收纳箱", "透明收纳盒"]),
                      ("衣架", ["防滑衣架", "实木衣架"])]),
    ]),
    ("个护清洁", [
        ("洗护", [("洗发水", ["去屑洗发水", "氨基酸洗发水", "控油洗发露"]),
                  ("沐浴露", ["香氛沐浴露", "牛奶沐浴乳", "男士沐浴露"])]),
        ("口腔护理", [("牙膏", ["美白牙膏", "护龈牙膏", "儿童牙膏"]),
                      ("电动牙刷", ["声波电动牙刷", "儿童电动牙刷"])]),
    ]),
    ("运动户外", [
        ("健身", [("瑜伽垫", ["加厚瑜伽垫", "防滑瑜伽垫"]),
                  ("哑铃", ["可调节哑铃", "包胶哑铃", "女士哑铃"])]),
        ("户外", [("帐篷", ["双人帐篷", "自动速开帐篷", "天幕"]),
                  ("登山杖", ["碳素登山杖", "折叠登山杖"])]),
    ]),
    ("营养保健", [
        ("营养补充", [("维生素", ["复合维生素", "维生素C泡腾片", "维生素D滴剂"]),
                      ("蛋白粉", ["乳清蛋白粉", "大豆蛋白粉"])]),
        ("健康器械", [("血压计", ["上臂式血压计", "手腕式血压计"]),
                      ("体温计", ["电子体温计", "红外额温枪"])]),
    ]),
]

# What the goods of each tail class look like: outline icons of the icon set showing that
# kind of thing. Goods whose noun names something more particular take NOUN_ICONS instead.
TAIL_ICONS = {
    "婴儿奶粉": ["milk", "baby-bottle"], "成长奶粉": ["milk", "milkshake"], "纸尿裤": ["diaper"],
    "拉拉裤": ["diaper"], "奶瓶": ["baby-bottle"], "辅食": ["bowl-spoon"],
    "面霜": ["cylinder", "droplet-heart"], "精华": ["vaccine-bottle", "droplet"], "口红": ["brush", "color-swatch"],
    "粉底": ["palette", "droplet-half"], "女士香水": ["perfume", "spray"], "男士香水": ["perfume", "spray"],
    "连衣裙": ["woman", "hanger"], "针织衫": ["needle-thread", "hanger-2"], "衬衫": ["shirt", "tie"],
    "夹克": ["jacket", "hanger"], "围巾": ["needle-thread", "snowflake"], "帽子": ["sun-high"],
    "运动鞋": ["shoe", "run"], "高跟鞋": ["shoe"], "双肩包": ["backpack"], "旅行箱": ["luggage"],
    "坚果": ["nut"], "饼干": ["cookie"], "茶叶": ["teapot", "leaf"], "咖啡": ["coffee", "mug"],
    "大米": ["bowl-chopsticks", "grain"], "食用油": ["bottle", "droplet-half"],
    "充电器": ["plug", "battery-charging"], "耳机": ["headphones", "device-airpods"], "键盘": ["keyboard"],
    "鼠标": ["mouse", "mouse-2"], "四件套": ["bed", "bed-flat"], "枕头": ["pillow", "zzz"],
    "炒锅": ["grill-spatula", "flame"], "刀具": ["slice", "tools-kitchen"], "收纳箱": ["box", "archive"],
    "衣架": ["hanger", "clothes-rack"], "洗发水": ["bottle", "droplets"], "沐浴露": ["bath", "droplets"],
    "牙膏": ["dental"], "电动牙刷": ["dental"], "瑜伽垫": ["yoga", "stretching"],
    "哑铃": ["dumbbell", "barbell", "weight"], "帐篷": ["tent", "campfire"], "登山杖": ["trekking", "mountain"],
    "维生素": ["pill", "pills", "capsule"], "蛋白粉": ["milkshake", "barbell"],
    "血压计": ["heart-rate-monitor", "heartbeat"], "体温计": ["thermometer", "temperature"],
}
NOUN_ICONS = {
    "婴儿米粉": ["bowl-spoon"], "果泥": ["apple"], "磨牙饼干": ["cookie"], "宽口径奶瓶": ["baby-bottle"],
    "针织帽": ["snowflake"], "棒球帽": ["ball-baseball"], "渔夫帽": ["sun-high"], "绑带凉鞋": ["flip-flops"],
    "无线充电板": ["device-mobile-charging"], "移动电源": ["battery-charging"], "快充充电器": ["plug"],
    "蓝牙耳机": ["device-airpods", "earphone-bluetooth"], "降噪耳机": ["headphones"], "运动耳机": ["headset"],
    "陶瓷刀": ["slice"], "水果刀": ["slice"], "维生素D滴剂": ["medicine-syrup"], "维生素C泡腾片": ["pills"],
    "天幕": ["tent"], "红外额温枪": ["temperature"], "咖啡豆": ["coffee"], "冻干咖啡粉": ["mug"],
}

# The tail class each top class leads with ("BannerClass"): the class's banner opens its list.
FEATURED_TAILS = ["婴儿奶粉", "口红", "连衣裙", "运动鞋", "坚果", "耳机", "四件套", "电动牙刷", "瑜伽垫", "维生素"]
# Slogans of the banners: per top class, then per brand.
CLASS_SLOGANS = ["新手爸妈 一站备齐", "大牌直降 低至七折", "冬装上新 限时九折", "轻盈出行 舒适每一步", "办公室零食铺 满99减10",
                 "好声音 随身听", "好眠焕新 亲肤柔软", "清新一整天", "居家开练 燃脂塑形", "每日营养 全家安心"]

# Option colours and styles by top class (colour list, style list); a sub-class of other
# goods names its own in SUB_OPTIONS, as many of each as its top class's.
OPTIONS = {
    "母婴": (["经典款", "有机款"], ["1段", "2段", "3段"]),
    "美妆": (["自然色", "象牙白", "正红色"], ["30ml", "50ml"]),
    "服饰": (["黑色", "藏青", "驼色", "酒红"], ["S", "M", "L", "XL"]),
    "鞋包": (["黑色", "米白", "灰色"], ["36", "37", "38", "39", "40"]),
    "食品": (["原味", "盐焗"], ["500g", "1kg"]),
    "数码": (["黑色", "白色", "蓝色"], ["标准版", "升级版"]),
    "家居": (["米白", "浅灰", "豆沙粉"], ["1.5m床", "1.8m床"]),
    "个护清洁": (["清爽型", "滋润型"], ["400ml", "750ml"]),
    "运动户外": (["深空灰", "橄榄绿", "紫罗兰"], ["标准", "加大"]),
    "营养保健": ([], []),
}
SUB_OPTIONS = {
    "纸尿裤": (["经典款", "超薄款"], ["S", "M", "L"]),
    "喂养用品": (["经典款", "升级款"], ["1件", "2件", "3件"]),
    "护肤": (["经典版", "清爽版", "滋润版"], ["30ml", "50ml"]),
    "彩妆": (["自然色", "象牙白", "正红色"], ["标准装", "礼盒装"]),
    "香水": (["淡香", "浓香", "清新"], ["30ml", "50ml"]),
    "配饰": (["黑色", "藏青", "驼色", "酒红"], ["均码", "加大", "加长", "亲子款"]),
    "箱包": (["黑色", "米白", "灰色"], ["小号", "中号", "大号", "加大号", "超大号"]),
    "茶饮冲调": (["经典", "浓郁"], ["250g", "500g"]),
    "粮油": (["经典装", "礼盒装"], ["2.5kg", "5kg"]),
    "厨房用具": (["米白", "浅灰", "豆沙粉"], ["标准款", "加大款"]),
    "收纳整理": (["米白", "浅灰", "豆沙粉"], ["标准款", "加大款"]),
    "口腔护理": (["标准款", "温和款"], ["单支装", "两支装"]),
    "营养补充": (["标准装", "家庭装"], ["1瓶", "3瓶"]),
    "健康器械": (["白色", "灰色"], ["标准版", "语音播报版"]),
}

PRICE_RANGE = {
    "母婴": (39, 399), "美妆": (59, 699), "服饰": (69, 899), "鞋包": (99, 1299), "食品": (9, 199),
    "数码": (29, 999), "家居": (19, 699), "个护清洁": (12, 199), "运动户外": (29, 1299), "营养保健": (39, 599),
}

PARAMS = {
    "母婴": [("产地", ["新西兰", "荷兰", "爱尔兰", "中国"]), ("适用年龄", ["0-6个月", "6-12个月", "1-3岁"]),
             ("保质期", ["24个月", "18个月"])],
    "美妆": [("产地", ["法国", "日本", "韩国", "中国"]), ("适合肤质", ["任何肤质", "干性肌肤", "混合性肌肤"]),
             ("净含量", ["30ml", "50ml", "3.5g"])],
    "服饰": [("面料", ["100%棉", "羊毛70% 锦纶30%", "聚酯纤维"]), ("版型", ["修身", "宽松", "标准"]),
             ("适用季节", ["秋冬", "四季", "春秋"])],
    "鞋包": [("材质", ["头层牛皮", "织物", "PU"]), ("闭合方式", ["系带", "拉链", "套脚"])],
    "食品": [("产地", ["云南", "浙江", "新疆", "黑龙江"]), ("储存方式", ["常温避光保存", "阴凉干燥处保存"]),
             ("保质期", ["12个月", "180天", "9个月"])],
    "数码": [("接口", ["Type-C", "USB-A", "蓝牙5.3"]), ("保修", ["一年质保", "两年质保"])],
    "家居": [("材质", ["全棉", "天丝", "不锈钢", "铸铁"]), ("尺寸", ["标准", "加大"])],
    "个护清洁": [("净含量", ["400ml", "500g", "120g"]), ("适用人群", ["成人", "儿童", "通用"])],
    "运动户外": [("材质", ["TPE", "铝合金", "碳纤维", "尼龙"]), ("重量", ["1.2kg", "850g", "2.5kg"])],
    "营养保健": [("规格", ["60粒", "90片", "900g"]), ("适用人群", ["成人", "中老年", "孕妇"]),
                 ("批准文号", ["国食健注G2026xxxx"])],
}

BRANDS = [
    ("贝恩嘉", "母婴"), ("小禾苗", "母婴"), ("澄美", "美妆"), ("素语", "美妆"), ("云织", "服饰"),
    ("木森", "服饰"), ("悦步", "鞋包"), ("远行者", "鞋包"), ("拾味", "食品"), ("青禾", "食品"),
    ("极客星", "数码"), ("声悦", "数码"), ("安居坊", "家居"), ("暖巢", "家居"), ("清漾", "个护清洁"),
    ("皓齿", "个护清洁"), ("跃动", "运动户外"), ("朗途", "运动户外"), ("元气康", "营养保健"), ("康百年", "营养保健"),
]

ADJECTIVES = ["经典", "新款", "进口", "升级版", "加厚", "轻盈", "限定", "热卖", "精选", "家庭装", "臻选", "基础款"]
# From the thirteenth goods of a class on, so that no two goods of a class share a name.
MORE_ADJECTIVES = ["人气", "优选", "实惠装", "便携", "高端", "简约", "国货", "畅销", "尊享", "大容量", "迷你", "专业款",
                   "春季款", "亲肤", "柔护", "超值装", "匠心", "自然", "清新", "典藏", "舒享", "都市", "小巧", "全能"]

# The goods pages' postage texts, each the shop's one shipping rule ({free}: the goods total in
# whole yuan from which no freight is charged, {fee}: the freight under it).
POSTAGE = [
    "满{free}元包邮，不满{free}元收取运费{fee}元",
    "每笔订单满{free}元包邮；未满{free}元，收取{fee}元运费",
    "全国统一运费：满{free}元包邮，不满{free}元运费{fee}元，一般3至5个工作日送达",
    "满{free}元包邮，不满{free}元收取运费{fee}元，下单后48小时内发货",
]
ABOUT_DELIVERY = "<p>极速送达：每笔订单满{free}元包邮，未满{free}元收取{fee}元运费；江浙沪地区次日达。</p>"


def shipping_rule():
    """The shop's shipping rule as {"free": ..., "fee": ...}, whole yuan."""
    rule = json.load(open(SHIPPING_RULE, encoding="utf-8"))
    return {"free": int(rule["FreeFrom"]), "fee": int(rule["Fee"])}


def write_about_delivery(rule):
    """Writes the about page's delivery line from the rule."""
    with open(ABOUT_PAGE, encoding="utf-8") as page:
        lines = page.read().split("\n")
    at = [i for i, line in enumerate(lines) if line.startswith("<p>极速送达：")]
    assert len(at) == 1, "the about page needs one delivery line"
    lines[at[0]] = ABOUT_DELIVERY.format(**rule)
    with open(ABOUT_PAGE, "w", encoding="utf-8") as page:
        page.write("\n".join(lines))


def picture(icon, variant):
    """The goods picture of an icon in one of its colourings (0 to VARIANTS - 1)."""
    return "/images/goods/%s-%d.jpg" % (icon, variant % VARIANTS + 1)


def banner(name):
    return "/images/banners/%s.jpg" % name


def goods_icons(tail_name, noun):
    return NOUN_ICONS.get(noun, TAIL_ICONS[tail_name])


def goods_pictures(tail_name, noun, position, tail_index):
    """The three pictures of the goods at that position of its tail class's list: its icon in
    three colourings. Neighbours in the list differ in colouring, and in icon where the
    class has several."""
    icons = goods_icons(tail_name, noun)
    icon = icons[position % len(icons)]
    first = position + tail_index
    return [picture(icon, first + j) for j in range(3)]


def dress_goods(goods, tails):
    """Gives every goods its pictures, in the order its tail class's list shows them (the
    newest first), so that no two neighbours look the same."""
    for tail_index, (tail, sub, top, nouns) in enumerate(tails):
        listed = sorted((g for g in goods if g["ClassID"] == tail["ID"]), key=lambda g: (g["OnSale"], -g["ID"]),
                        reverse=True)
        for position, g in enumerate(listed):
            imgs = goods_pictures(tail["Name"], g.pop("Noun"), position, tail_index)
            g["ImgUrl"] = imgs[0]
            g["Imgs"] = imgs
            items = g["Desc"]["Items"]
            items[1]["Content"], items[2]["Content"] = imgs[0], imgs[1]
            g["Desc"]["Html"] += "".join('<img src="%s"/>' % item["Content"] for item in items if item["Type"] == 1)


def price_text(value):
    return "%.2f" % value


def build_classes():
    classes = []
    tails = []  # (tail dict, top name, nouns)
    for t, (top_name, subs) in enumerate(TREE, start=1):
        featured = FEATURED_TAILS[t - 1]
        top = {"ID": t, "Name": top_name, "ImgUrl": "", "Banner": "", "BannerClass": 0, "Subs": []}
        for s, (sub_name, tail_list) in enumerate(subs, start=1):
            sub = {"ID": t * 100 + s, "Name": sub_name, "ImgUrl": "", "Tails": []}
            for k, (tail_name, nouns) in enumerate(tail_list, start=1):
                tail = {"ID": (t * 100 + s) * 100 + k, "Name": tail_name,
                        "ImgUrl": goods_pictures(tail_name, nouns[0], 0, 0)[0]}
                if tail_name == featured:
                    top["Banner"] = banner("tail-%d" % tail["ID"])
                    top["BannerClass"] = tail["ID"]
                sub["Tails"].append(tail)
                tails.append((tail, sub, top, nouns))
            top["Subs"].append(sub)
        classes.append(top)
    for top in classes:
        top["ImgUrl"] = top["Subs"][0]["Tails"][0]["ImgUrl"]
        for sub in top["Subs"]:
            sub["ImgUrl"] = sub["Tails"][0]["ImgUrl"]
    return classes, tails


def build_brands():
    brands = []
    for i, (name, top_name) in enumerate(BRANDS, start=1):
        # A brand's sale runs from a day to nine days on after the shop starts.
        brands.append({"ID": i, "Name": name, "TopClass": top_name, "ImgUrl": banner("brand-%02d" % i),
                       "EndsAfterHours": 26 + (i * 37) % 190})
    return brands


def discount_text(price, market):
    tenths = price / market * 10
    if tenths >= 9.95:
        return ""
    if abs(tenths - round(tenths)) < 0.05:
        return "%d折" % round(tenths)
    return "%.1f折" % tenths


def make_options(rng, colours, styles):
    """Every colour and style pair up to a random count of each; the first is always in stock."""
    options = []
    style_count = rng.randint(1, len(styles))
    colour_count = rng.randint(1, len(colours))
    for c in range(colour_count):
        for s in range(style_count):
            options.append({"Color_ID": str(c + 1), "Color_Nm": colours[c],
                            "Style_ID": str(s + 1), "Style_Nm": styles[s],
                            "Stock": rng.choice([0, 3, 12, 40, 99, 200]) if (c + s) else 99})
    return options


def make_goods(rng, goods_id, n, tail, sub, top, nouns, tail_index, brands, newer, rule):
    """The n-th goods of a tail class. `newer` says whether it went on sale in the second half
    of the year (the first goods of each class) or the first (those added to fill the lists)."""
    top_name = top["Name"]
    class_brands = [b for b in brands if b["TopClass"] == top_name]
    low, high = PRICE_RANGE[top_name]
    colours, styles = SUB_OPTIONS.get(sub["Name"], OPTIONS[top_name])
    # Drawn from the shared generator as long as there are options of the top class, so
    # that its goods stay as they were.
    shared = len(OPTIONS[top_name][0]) > 0
    assert not shared or [len(names) for names in OPTIONS[top_name]] == [len(colours), len(styles)]
    brand = class_brands[n % len(class_brands)]
    noun = nouns[n % len(nouns)]
    if n < len(ADJECTIVES):
        adjective = ADJECTIVES[(n + tail["ID"]) % len(ADJECTIVES)]
    else:
        adjective = MORE_ADJECTIVES[(n * 7 + tail["ID"]) % len(MORE_ADJECTIVES)]
    name = "%s %s%s" % (brand["Name"], adjective, noun)
    if n % 5 == 3:
        name += "（%s）" % rng.choice(["两件装", "礼盒装", "旗舰款", "官方正品 假一赔十", "年货节专享"])
    price = round(rng.uniform(low, high)) - 0.1 * rng.choice([0, 1, 1, 1])
    if n % 4 == 0:
        market = price
    else:
        market = round(price / rng.choice([0.5, 0.6, 0.75, 0.8, 0.85, 0.9]))
    if shared and n % 6 != 5:
        options = make_options(rng, colours, styles)
    else:
        options = make_options(random.Random(goods_id), colours, styles)
    params = [{"Name": p, "Value": rng.choice(values)} for p, values in PARAMS[top_name]]
    params.insert(0, {"Name": "品牌", "Value": brand["Name"]})
    if n % 7 == 2:
        params.append({"Name": "温馨提示", "Value": "商品图片仅供参考，因拍摄灯光及显示器色差等原因，"
                                                     "实物颜色可能与图片略有差异，请以收到的实物为准。"})
    # The pictures come later (dress_goods), once the list's order is known.
    desc_items = [
        {"Type": 2, "Content": "%s，%s精选好物，品质保证。" % (name, top_name), "ImgWidth": 0, "ImgHeight": 0},
        {"Type": 1, "Content": "", "ImgWidth": 750, "ImgHeight": 750},
        {"Type": 1, "Content": "", "ImgWidth": 750, "ImgHeight": 1000},
    ]
    html = "<p>%s</p><p>品牌：%s　分类：%s / %s</p>" % (name, brand["Name"], sub["Name"], tail["Name"])
    day = rng.randint(1, 150)
    sold = [0, 3, 18, 56, 120, 348, 1024, 2688, 9032] if newer else [0, 2, 5, 9, 14, 23, 37]
    return {
        "ID": goods_id,
        "Name": name,
        "ClassID": tail["ID"],
        "BrandID": brand["ID"],
        "Price": price_text(price),
        # An old price only where it is higher: an equal one would be shown struck through.
        "MarketPrice": price_text(market) if market > price else "",
        "Discount": discount_text(price, market),
        "Noun": noun,
        "ImgUrl": "",
        "Imgs": [],
        "Postage": POSTAGE[(n + tail["ID"]) % len(POSTAGE)].format(**rule),
        "Points": int(price),
        "SellCount": rng.choice(sold) + n,
        "FavCount": rng.choice([0, 2, 15, 66, 230, 801]),
        "OnSale": "2026-%02d-%02d 10:00:00" % ((7 if newer else 1) + day // 31, day % 28 + 1),
        "Limit": rng.choice([0, 0, 2, 5, 10]),
        "HaveTicket": n % 3 == 0,
        "Gifts": [],
        "Params": params,
        "Desc": {"Items": desc_items, "Html": html},
        "Options": options,
    }


def build_goods(tails, brands, rule):
    goods = []
    next_id = 1001
    for tail_index, (tail, sub, top, nouns) in enumerate(tails):
        count = random.randint(11, 16)
        for n in range(count):
            goods.append(make_goods(random, next_id, n, tail, sub, top, nouns, tail_index, brands, True, rule))
            next_id += 1
    # Gifts: small goods of the care and food classes come with some goods.
    small = [g["ID"] for g in goods if float(g["Price"]) < 40]
    for i, g in enumerate(goods):
        if i % 9 == 4:
            g["Gifts"] = random.sample([s for s in small if s != g["ID"]], 1 + i % 2)
    return goods


def fill_tail_classes(goods, tails, brands, rule):
    """Goods on sale earlier in the year, after the others in every list, so that each tail
    class holds GOODS_PER_TAIL or more: its list pages three times and more."""
    rng = random.Random(20261214)
    next_id = max(g["ID"] for g in goods) + 1
    for tail_index, (tail, sub, top, nouns) in enumerate(tails):
        have = sum(1 for g in goods if g["ClassID"] == tail["ID"])
        for n in range(have, GOODS_PER_TAIL + rng.randint(0, 6)):
            goods.append(make_goods(rng, next_id, n, tail, sub, top, nouns, tail_index, brands, False, rule))
            next_id += 1


def build_albums(goods, classes):
    by_top = {}
    tail_top = {}
    for top in classes:
        for sub in top["Subs"]:
            for tail in sub["Tails"]:
                tail_top[tail["ID"]] = top["Name"]
    for g in goods:
        by_top.setdefault(tail_top[g["ClassID"]], []).append(g["ID"])
    # Title, top class (None: every class), size, hours it runs on after the shop starts.
    themes = [
        ("双十二年终狂欢", None, 40, 431),
        ("冬季暖心好物", "服饰", 24, 911),
        ("新品首发", None, 32, 1164),
        ("宝宝必备清单", "母婴", 26, 596),
        ("办公室零食铺", "食品", 22, 767),
        ("居家焕新季", "家居", 25, 1848),
        ("开练吧！运动季", "运动户外", 18, 1487),
        ("美妆节 大牌直降", "美妆", 28, 455),
    ]
    albums = []
    for i, (title, top_name, size, hours) in enumerate(themes, start=1):
        pool = by_top[top_name] if top_name else [g["ID"] for g in goods]
        chosen = random.sample(pool, min(size, len(pool)))
        albums.append({"ID": i, "Title": title, "ImgUrl": banner("album-%d" % i), "TopClass": top_name,
                       "EndsAfterHours": hours, "Goods": chosen})
    return albums


def featured_tail(classes, top_id):
    top = classes[top_id - 1]
    return next(t for sub in top["Subs"] for t in sub["Tails"] if t["ID"] == top["BannerClass"])


def build_home(goods, classes, albums, brands):
    by_tail = {}
    for g in goods:
        by_tail.setdefault(g["ClassID"], []).append(g["ID"])
    head_goods = goods[7]
    head = [
        {"Collection": 1},
        {"Web": {"Url": "/pages/winter-sale.html", "Title": "冬季焕新 满199减50", "ImgUrl": banner("winter-sale")}},
        {"Class": classes[0]["BannerClass"], "ImgUrl": classes[0]["Banner"]},
        {"Brand": 3, "ImgUrl": brands[2]["ImgUrl"]},
        {"Goods": head_goods["ID"], "ImgUrl": banner("goods-%d" % head_goods["ID"])},
        {"Collection": 3},
    ]
    hots = []
    for i, album in enumerate(albums[1:4]):
        picks = album["Goods"][:2]
        hots.append({"BigPic": {"Collection": album["ID"]}, "SmallPics": [{"Goods": picks[0]}, {"Goods": picks[1]}]})
    # The leading tail classes of the first five top classes, in rows of 6, 4, 7, 5 and 6
    # goods: from 5 on a row ends in a see-more tile, which opens the tail class's list.
    tail_blocks = []
    for top, size in zip(classes[:5], [6, 4, 7, 5, 6]):
        tail_blocks.append({"Banner": {"Class": top["BannerClass"], "ImgUrl": top["Banner"]},
                            "List": [{"Goods": gid} for gid in by_tail[top["BannerClass"]][:size]]})
    brand_refs = [{"Brand": b["ID"]} for b in brands[:4]] + [{"Collection": 4}, {"Collection": 5}] + [
        {"Web": {"Url": "/pages/winter-sale.html", "Title": "冬季焕新 满199减50", "ImgUrl": banner("winter-sale")}}]
    return {"HeadPics": head, "Hots": hots, "TailClasses": tail_blocks, "Brands": brand_refs}


def build_tickets():
    return [
        {"TicketRuleID": "1", "Title": "全场通用券", "Amount": "10", "Limit": "99", "TicketType": "全场商品可用", "ValidDays": 30},
        {"TicketRuleID": "2", "Title": "满199减50", "Amount": "50", "Limit": "199", "TicketType": "全场商品可用", "ValidDays": 15},
        {"TicketRuleID": "3", "Title": "母婴专享券", "Amount": "20", "Limit": "149", "TicketType": "仅限母婴类商品", "ValidDays": 30},
        {"TicketRuleID": "4", "Title": "美妆满减券", "Amount": "30", "Limit": "299", "TicketType": "仅限美妆类商品", "ValidDays": 20},
        {"TicketRuleID": "5", "Title": "新人无门槛券", "Amount": "5", "Limit": "0", "TicketType": "新用户专享", "ValidDays": 7, "NewCustomersOnly": True},
        {"TicketRuleID": "6", "Title": "数码狂欢券", "Amount": "100", "Limit": "999", "TicketType": "仅限数码类商品", "ValidDays": 10},
        {"TicketRuleID": "7", "Title": "满99减10", "Amount": "10", "Limit": "99", "TicketType": "全场商品可用", "ValidDays": 30},
        {"TicketRuleID": "8", "Title": "满299减40", "Amount": "40", "Limit": "299", "TicketType": "全场商品可用", "ValidDays": 20},
        {"TicketRuleID": "9", "Title": "满499减80", "Amount": "80", "Limit": "499", "TicketType": "全场商品可用", "ValidDays": 14},
        {"TicketRuleID": "10", "Title": "奶粉专享券", "Amount": "15", "Limit": "199", "TicketType": "仅限奶粉类商品", "ValidDays": 30},
        {"TicketRuleID": "11", "Title": "纸尿裤满减券", "Amount": "20", "Limit": "159", "TicketType": "仅限纸尿裤类商品", "ValidDays": 21},
        {"TicketRuleID": "12", "Title": "洗护满减券", "Amount": "10", "Limit": "89", "TicketType": "仅限洗护类商品", "ValidDays": 15},
        {"TicketRuleID": "13", "Title": "玩具专享券", "Amount": "25", "Limit": "199", "TicketType": "仅限玩具类商品", "ValidDays": 30},
        {"TicketRuleID": "14", "Title": "家居满减券", "Amount": "30", "Limit": "259", "TicketType": "仅限家居类商品", "ValidDays": 20},
        {"TicketRuleID": "15", "Title": "食品满减券", "Amount": "8", "Limit": "69", "TicketType": "仅限食品类商品", "ValidDays": 10},
        {"TicketRuleID": "16", "Title": "周末狂欢券", "Amount": "60", "Limit": "599", "TicketType": "全场商品可用", "ValidDays": 7},
    ]


def class_icons(top):
    return [icon for sub in top["Subs"] for t in sub["Tails"] for icon in TAIL_ICONS[t["Name"]]]


def three_icons(*lists):
    """The first three different icons of the lists, in turn."""
    seen = []
    for icon in [icon for icons in lists for icon in icons]:
        if icon not in seen:
            seen.append(icon)
    return (seen * 3)[:3]


ALBUM_LINES = ["全场满199减50 年终好价", "围巾针织 暖冬必备", "本周新品 首发专享价", "从奶粉到拉拉裤 一站备齐",
               "坚果咖啡饼干 满99减10", "家居好物 满300减60", "跑鞋瑜伽垫 低至六折", "大牌直降 晚霜粉底低至七折"]


def picture_plan(goods, classes, brands, albums, home_goods_id):
    """Every picture the catalogue names, as make-demo-pictures.py draws it."""
    plan = {"Goods": [], "Banners": []}
    used = sorted({url for g in goods for url in g["Imgs"]} | {t["ImgUrl"] for top in classes
                                                              for sub in top["Subs"] for t in sub["Tails"]})
    icons = sorted({url.rsplit("/", 1)[1].rsplit("-", 1)[0] for url in used})
    for url in used:
        name = url.rsplit("/", 1)[1][:-len(".jpg")]
        icon, variant = name.rsplit("-", 1)
        plan["Goods"].append({"File": url, "Icon": icon, "Variant": int(variant) - 1,
                              "IconIndex": icons.index(icon)})
    hue = lambda i: (i * 53 + 7) % 360
    for t, top in enumerate(classes):
        tail = featured_tail(classes, top["ID"])
        nouns = next(n for _, tails in TREE[t][1] for name, n in tails if name == tail["Name"])
        plan["Banners"].append({"File": top["Banner"], "Title": tail["Name"], "Line": CLASS_SLOGANS[t],
                                "Icons": three_icons(TAIL_ICONS[tail["Name"]], *[NOUN_ICONS.get(n, []) for n in nouns],
                                                     class_icons(top)),
                                "Hue": hue(t)})
    for b in brands:
        top = next(c for c in classes if c["Name"] == b["TopClass"])
        plan["Banners"].append({"File": b["ImgUrl"], "Title": b["Name"], "Line": "%s品牌日 限时特惠" % b["TopClass"],
                                "Icons": three_icons(class_icons(top)[b["ID"] % 2::2], class_icons(top)),
                                "Hue": hue(b["ID"] + 10)})
    for a in albums:
        top = next((c for c in classes if c["Name"] == a["TopClass"]), None)
        everything = ["gift", "shopping-bag", "discount"] if a["ID"] == 1 else ["sparkles", "package", "shopping-bag"]
        icons = three_icons(class_icons(top)[::2]) if top else everything
        plan["Banners"].append({"File": a["ImgUrl"], "Title": a["Title"].split(" ")[0],
                                "Line": ALBUM_LINES[a["ID"] - 1], "Icons": icons, "Hue": hue(a["ID"] + 30)})
    plan["Banners"].append({"File": banner("winter-sale"), "Title": "冬季焕新", "Line": "满199减50 暖心好物低至五折",
                            "Icons": ["jacket", "snowflake", "gift"], "Hue": 200})
    g = next(g for g in goods if g["ID"] == home_goods_id)
    tail = next(t for top in classes for sub in top["Subs"] for t in sub["Tails"] if t["ID"] == g["ClassID"])
    plan["Banners"].append({"File": banner("goods-%d" % g["ID"]), "Title": tail["Name"] + "囤货价",
                            "Line": "%s 今日特价%s元" % (g["Name"].split(" ")[0], g["Price"]),
                            "Icons": three_icons(TAIL_ICONS[tail["Name"]], ["mood-kid"]), "Hue": 30})
    return plan


def write(name, value, one_per_line=False, folder=ROOT):
    path = os.path.join(folder, name)
    with open(path, "w", encoding="utf-8") as out:
        if one_per_line:  # a long list: one entry a line, so it reads and diffs line by line
            out.write("[\n" + ",\n".join(json.dumps(v, ensure_ascii=False) for v in value) + "\n]\n")
        else:
            json.dump(value, out, ensure_ascii=False, indent=1)
            out.write("\n")


def match_orders(goods):
    """The demo orders' goods lines show the names, pictures, option names and old prices the
    catalogue gives their goods (no old price where the goods has none above the line's price). An order's
    number is made by the shop from its creation date and its "OrderSerial"."""
    path = os.path.join(ROOT, "..", "orders.json")
    by_id = {g["ID"]: g for g in goods}
    lines = []
    for line in open(path, encoding="utf-8").read().split("\n"):
        text = line.rstrip().rstrip(",")
        if text.startswith("{"):
            order = json.loads(text)
            if "OrderNo" in order:  # a whole number carried a date of its own
                order = {("OrderSerial" if key == "OrderNo" else key): (value[-4:] if key == "OrderNo" else value)
                         for key, value in order.items() if key != "ExpressUrl"}
            for item in order["OrderDetail"]:
                g = by_id[int(item["Product_ID"])]
                item["Name"], item["ImgUrl"] = g["Name"], g["ImgUrl"]
                option = next(o for o in g["Options"]
                              if (o["Color_ID"], o["Style_ID"]) == (item["Color_id"], item["Style_id"]))
                item["Color_Nm"], item["Style_Nm"] = option["Color_Nm"], option["Style_Nm"]
                higher = g["MarketPrice"] and float(g["MarketPrice"]) > float(item["OrderPrice"])
                item["OrderOldPrice"] = g["MarketPrice"] if higher else ""
            line = json.dumps(order, ensure_ascii=False) + ("," if line.rstrip().endswith(",") else "")
        lines.append(line)
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines))


def main():
    os.makedirs(ROOT, exist_ok=True)
    rule = shipping_rule()
    classes, tails = build_classes()
    brands = build_brands()
    goods = build_goods(tails, brands, rule)
    albums = build_albums(goods, classes)
    fill_tail_classes(goods, tails, brands, rule)
    dress_goods(goods, tails)
    home = build_home(goods, classes, albums, brands)
    plan = picture_plan(goods, classes, brands, albums, goods[7]["ID"])
    for a in albums:
        del a["TopClass"]
    write("classes.json", classes)
    write("brands.json", brands)
    write("goods.json", goods, one_per_line=True)
    write("albums.json", albums)
    write("hotwords.json", ["奶粉", "纸尿裤", "面霜", "口红", "围巾", "坚果", "蓝牙耳机", "四件套", "洗发水",
                            "瑜伽垫", "维生素", "连衣裙"])
    write("home.json", home)
    write("tickets.json", build_tickets())
    write(os.path.basename(PICTURE_PLAN), plan, folder=os.path.dirname(PICTURE_PLAN))
    match_orders(goods)
    write_about_delivery(rule)
    print("%d top classes, %d tail classes, %d goods, %d albums, %d pictures" % (
        len(classes), len(tails), len(goods), len(albums), len(plan["Goods"]) + len(plan["Banners"])))


if __name__ == "__main__":
    main()
