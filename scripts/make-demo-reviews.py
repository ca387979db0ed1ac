#!/usr/bin/env python3
"""Writes server/demo/catalogue/reviews.json: shoppers' reviews for every demo goods.

Each goods gets 2 to 14 reviews (so the review list pages), newest first, some with one
to five pictures: the goods' own first, then others of its class. Each review is dated
"DaysAgo" days before the shop's start. A review speaks of what its goods is: its body comes
from the lines that fit any goods and those of the goods' top class. The output is the same
on every run."""

import json
import random
from datetime import datetime, timedelta
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CATALOGUE = ROOT / "server" / "demo" / "catalogue"

NICKS = ["小维", "阿莫", "糖糖妈", "木子李", "晴天", "Lily", "大白兔", "橙子", "安安", "老王家",
         "星星点灯", "七月", "豆豆爸", "Coco", "一颗柠檬", "路人甲", "小鱼儿", "阿杰", "栗子", "悠悠"]
OPENINGS = ["收到了，", "第二次购买了，", "物流很快，", "包装完好，", "客服态度很好，", "朋友推荐的，",
            "犹豫了很久才下单，", "活动价入手，", ""]
# Lines that fit any goods, then five more for each top class: ten for every goods.
ANY_GOODS = ["质量不错，和描述的一样。", "比实体店便宜不少，正品放心。", "东西不错，就是快递稍微慢了一点。",
             "整体满意，值这个价。", "客服回复很及时，好评。"]
BY_TOP_CLASS = {
    "母婴": ["宝宝用着很好，会一直回购。", "给孩子买的，孩子很喜欢。", "宝妈群里推荐的，确实好用。",
             "日期很新，给宝宝用放心。", "一直买这款，宝宝适应得很好。"],
    "美妆": ["专柜同款，正品放心。", "包装精致，送闺蜜她很喜欢。", "味道淡淡的很好闻，不刺鼻。",
             "用了一周，效果很满意。", "敏感肌用着也没有不适。"],
    "服饰": ["尺码标准，很合身。", "面料摸起来很舒服，不起球。", "颜色很正，没有色差。",
             "做工精细，线头处理得很干净。", "上身效果很好，家里人都说好看。"],
    "鞋包": ["做工精细，五金件很扎实。", "颜色很正，和图片一样。", "材质摸起来很舒服，尺码也合适。",
             "出门用了几次，很耐用。", "大小合适，细节处理得很好。"],
    "食品": ["味道很好，家里人都爱吃。", "日期很新，包装完好无破损。", "口感不错，会回购的。",
             "分量很足，性价比高。", "办公室同事都说好吃。"],
    "数码": ["做工精细，手感很好。", "连接稳定，用起来很顺手。", "用了一周，没有任何问题。",
             "外观很有质感，桌面好看多了。", "比官网便宜，正品有保障。"],
    "家居": ["做工扎实，用着很放心。", "材质很好，没有异味。", "尺寸合适，家里用正好。",
             "实物比图片还好看。", "用了一段时间，很耐用。"],
    "个护清洁": ["用着很舒服，家里人都喜欢。", "用着很温和，没有刺激感。", "很实惠，囤了好几件。",
                 "效果不错，会继续用。", "包装严实，没有破损。"],
    "运动户外": ["材质结实，用起来很稳。", "用了几次，很满意。", "做工扎实，没有异味。",
                 "重量合适，拿着顺手。", "颜色很好看，和图片一样。"],
    "营养保健": ["给爸妈买的，他们很满意。", "日期很新，包装完好。", "用了一段时间，感觉不错。",
                 "说明书写得很清楚，老人也会用。", "正品有防伪码，放心。"],
}
BODY_COUNT = 10
ENDINGS = ["会回购的！", "推荐购买。", "五星好评！", "下次还来。", "", "赞一个。"]


def review(rng, goods, bodies, days_ago, pictures):
    # Bodies are drawn by their place among ten, so that every goods draws as many numbers.
    text = rng.choice(OPENINGS) + bodies[rng.choice(range(BODY_COUNT))] + rng.choice(ENDINGS)
    if rng.random() < 0.15:
        text += bodies[rng.choice(range(BODY_COUNT))] + "总之这次购物体验很愉快，" + goods["Name"] + "值得入手。"
    count = rng.choice([0, 0, 0, 1, 2, 3, 5])
    # Its own pictures first, then others of its class (drawn as from 120 pictures, which
    # keeps the texts and counts of the first goods as they were).
    pictures = list(goods.get("Imgs", [])) + [pictures[i % len(pictures)] for i in rng.sample(range(120), 3)]
    head = "/images/avatar-xiaowei.png" if rng.random() < 0.4 else ""
    return {
        "NickName": rng.choice(NICKS),
        "HeadUrl": head,
        "DaysAgo": days_ago,
        "ReviewText": text,
        "Imgs": pictures[:count],
    }


def main():
    goods = json.loads((CATALOGUE / "goods.json").read_text(encoding="utf-8"))
    classes = json.loads((CATALOGUE / "classes.json").read_text(encoding="utf-8"))
    top_of = {tail["ID"]: top["Name"] for top in classes for sub in top["Subs"] for tail in sub["Tails"]}
    by_class = {}
    for g in goods:
        by_class.setdefault(g["ClassID"], set()).update(g.get("Imgs", []))
    rng = random.Random(24)
    # Reviews go back from the day before the shop's start.
    start = datetime(2026, 12, 1)
    out = []
    for g in goods:
        pictures = sorted(by_class[g["ClassID"]] - set(g.get("Imgs", []))) or sorted(by_class[g["ClassID"]])
        when = start
        reviews = []
        for _ in range(rng.randint(2, 14)):
            when -= timedelta(days=rng.randint(0, 6), hours=rng.randint(0, 23))
            reviews.append(review(rng, g, ANY_GOODS + BY_TOP_CLASS[top_of[g["ClassID"]]], (start - when).days + 1,
                                  pictures))
        out.append({"ProductID": g["ID"], "Reviews": reviews})
    text = "[\n" + ",\n".join(json.dumps(entry, ensure_ascii=False, separators=(",", ":")) for entry in out) + "\n]\n"
    (CATALOGUE / "reviews.json").write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
