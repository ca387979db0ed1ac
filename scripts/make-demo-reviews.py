#!/usr/bin/env python3
"""Writes server/demo/catalogue/reviews.json: shoppers' reviews for every demo goods.

Each goods gets 2 to 14 reviews (so the review list pages), newest first, some with one
to five pictures: the goods' own first, then others of its class. Each review is dated
"DaysAgo" days before the shop's start. The output is the same on every run."""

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
BODIES = ["质量不错，和描述的一样。", "做工精细，手感很好，性价比很高。", "颜色很正，没有色差，家里人都说好看。",
          "用了一周才来评价，整体满意。", "比实体店便宜不少，正品放心。", "尺寸合适，细节处理得很好。",
          "味道很好，孩子很喜欢。", "东西不错，就是快递稍微慢了一点。", "款式很新颖，送人也很有面子。",
          "材质摸起来很舒服，值这个价。"]
ENDINGS = ["会回购的！", "推荐购买。", "五星好评！", "下次还来。", "", "赞一个。"]


def review(rng, goods, days_ago, pictures):
    text = rng.choice(OPENINGS) + rng.choice(BODIES) + rng.choice(ENDINGS)
    if rng.random() < 0.15:
        text += rng.choice(BODIES) + "总之这次购物体验很愉快，" + goods["Name"] + "值得入手。"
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
            reviews.append(review(rng, g, (start - when).days + 1, pictures))
        out.append({"ProductID": g["ID"], "Reviews": reviews})
    text = "[\n" + ",\n".join(json.dumps(entry, ensure_ascii=False, separators=(",", ":")) for entry in out) + "\n]\n"
    (CATALOGUE / "reviews.json").write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
