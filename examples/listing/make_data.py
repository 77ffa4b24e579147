#!/usr/bin/env python3
"""Record data of the listing job: python3 make_data.py COUNT > FILE.csv

Writes COUNT records (UTF-8, CSV with LF line ends), sorted by prefecture
so that the listing's heading item starts a group at every new prefecture.
The same COUNT always gives the same file. Fields, in order:

  NO     the record number, zero-padded to at least five digits
  PREF   the prefecture (the heading of its group and the running head)
  SEI    surname, 1 to 5 characters (some with 々 or ヶ)
  MEI    given name, 1 to 5 characters
  KANA   the reading in katakana, surname and given name apart
  ZIP    the 7-digit postal code
  ADDR   the address; the long ones take a second line or a smaller
         size in the listing
  AMOUNT the amount in yen, digits only
"""
import sys

PREFECTURES = [
    "北海道", "青森県", "岩手県", "宮城県", "秋田県", "山形県", "福島県", "茨城県",
    "栃木県", "群馬県", "埼玉県", "千葉県", "東京都", "神奈川県", "新潟県", "富山県",
    "石川県", "福井県", "山梨県", "長野県", "岐阜県", "静岡県", "愛知県", "三重県",
    "滋賀県", "京都府", "大阪府", "兵庫県", "奈良県", "和歌山県", "鳥取県", "島根県",
    "岡山県", "広島県", "山口県", "徳島県", "香川県", "愛媛県", "高知県", "福岡県",
    "佐賀県", "長崎県", "熊本県", "大分県", "宮崎県", "鹿児島県", "沖縄県",
]

# Surnames of 1 to 5 characters with their readings.
SURNAMES = [
    ("林", "ハヤシ"), ("森", "モリ"), ("東", "アズマ"), ("原", "ハラ"), ("辻", "ツジ"),
    ("佐藤", "サトウ"), ("鈴木", "スズキ"), ("高橋", "タカハシ"), ("田中", "タナカ"),
    ("伊藤", "イトウ"), ("渡辺", "ワタナベ"), ("山本", "ヤマモト"), ("中村", "ナカムラ"),
    ("小林", "コバヤシ"), ("加藤", "カトウ"), ("吉田", "ヨシダ"), ("山田", "ヤマダ"),
    ("佐々木", "ササキ"), ("野々村", "ノノムラ"), ("菊池", "キクチ"), ("長谷川", "ハセガワ"),
    ("五十嵐", "イガラシ"), ("東海林", "ショウジ"), ("小鳥遊", "タカナシ"), ("二階堂", "ニカイドウ"),
    ("千ヶ崎", "チガサキ"), ("関ヶ原", "セキガハラ"), ("八ヶ代", "ヤカシロ"),
    ("佐々田", "ササダ"), ("勅使河原", "テシガワラ"), ("武者小路", "ムシャノコウジ"),
    ("大豆生田", "オオマミュウダ"), ("四十八願", "ヨイナラ"), ("勘解由小路", "カデノコウジ"),
    ("左衛門三郎", "サエモンサブロウ"),
]

GIVEN = [
    ("剛", "ツヨシ"), ("愛", "アイ"), ("健", "ケン"), ("誠", "マコト"), ("翔太", "ショウタ"),
    ("陽菜", "ヒナ"), ("奈々", "ナナ"), ("一郎", "イチロウ"), ("花子", "ハナコ"), ("美咲", "ミサキ"),
    ("菜々子", "ナナコ"), ("佐和子", "サワコ"), ("健太郎", "ケンタロウ"), ("由美子", "ユミコ"),
    ("那由多", "ナユタ"), ("宗右衛門", "ソウエモン"), ("勘右衛門", "カンエモン"),
    ("小百合", "サユリ"), ("玲", "レイ"), ("弥次郎兵衛", "ヤジロベエ"), ("千代ヶ子", "チヨガコ"),
]

CITIES = [
    "中央区", "北区", "港区", "千代田区霞が関", "港北区新横浜", "青葉区", "西区みなとみらい",
    "大字八ヶ岳", "佐々木町", "市ヶ谷本村町", "下京区四条通烏丸東入ル長刀鉾町", "宮町",
    "郡上郡白鳥町大字向小駄良", "南区", "東区", "丸の内",
]
TOWNS = [
    "", "本町", "栄町", "緑ヶ丘", "桜ヶ丘", "旭町", "日ノ出町", "自由が丘", "大通西",
]
BUILDINGS = [
    "", "", "", "コーポ佐々木", "メゾン・ド・ソレイユ", "グランドヒルズ緑ヶ丘", "ハイツ山田（管理棟）",
    "サンシャインマンション東館", "第一ビル", "ヴィラ・アルモニー", "代々木リバーサイドテラス",
]


class Rand:
    """A small linear congruential generator: the same sequence on every
    Python, unlike the random module across versions."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self, n):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return (self.state >> 8) % n


def address(r, pref):
    city = CITIES[r.next(len(CITIES))]
    town = TOWNS[r.next(len(TOWNS))]
    chome = "%d丁目%d番%d号" % (r.next(9) + 1, r.next(30) + 1, r.next(20) + 1)
    building = BUILDINGS[r.next(len(BUILDINGS))]
    room = "%d号室" % ((r.next(12) + 1) * 100 + r.next(20) + 1) if building else ""
    return pref + city + town + chome + building + room


def amount(r):
    kind = r.next(4)
    if kind == 0:
        return str(r.next(9000) + 1000)
    if kind == 1:
        return str((r.next(999) + 1) * 1000)
    return str(r.next(99999999) + 1)


def main():
    if len(sys.argv) != 2 or not sys.argv[1].isdigit():
        sys.stderr.write("usage: make_data.py COUNT > FILE.csv\n")
        return 2
    count = int(sys.argv[1])
    width = max(5, len(str(count)))
    r = Rand(20261214)
    rows = []
    for _ in range(count):
        pref = r.next(len(PREFECTURES))
        sei, sei_kana = SURNAMES[r.next(len(SURNAMES))]
        mei, mei_kana = GIVEN[r.next(len(GIVEN))]
        zip_code = "%03d%04d" % (r.next(999) + 1, r.next(10000))
        rows.append((pref, sei, mei, sei_kana + "　" + mei_kana, zip_code, address(r, PREFECTURES[pref]), amount(r)))
    rows.sort(key=lambda row: row[0])  # stable: by prefecture, in drawing order within one
    out = sys.stdout
    for no, (pref, sei, mei, kana, zip_code, addr, amt) in enumerate(rows, 1):
        out.write("%0*d,%s,%s,%s,%s,%s,%s,%s\n" % (width, no, PREFECTURES[pref], sei, mei, kana, zip_code, addr, amt))
    return 0


if __name__ == "__main__":
    sys.exit(main())
